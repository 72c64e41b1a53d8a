/*
 * Checks how ekstrak_data_dari_teks() turns the text of a withholding slip, together with its file
 * name, into a record of 20 keys. The cases cover three stages: header values, where the file name
 * goes before the text; the split into sections A, B and C by their headings; and the tax object
 * row with its amounts. Inputs are short made-up strings, so each case shows one rule without a
 * PDF. Two tables run as parameterised suites, and two shared texts serve several tests.
 */
#include <gtest/gtest.h>

#include "modules/rekap_bupot_pdf.h"
#include "record_access.h"

namespace pellum::modules {
namespace {

// Each value differs from those in the file names below, so a result shows whether the name or the
// text supplied it.
const std::string header_text =
    "NOMOR : 2599TEXT\nMASA PAJAK : Maret 2025\nSTATUS BUKTI PEMOTONGAN / PEMUNGUTAN : PEMBETULAN\n";

struct NameCase {
    std::string nama_file;
    std::string masa, nomor, status;
};

class BupotFileName : public ::testing::TestWithParam<NameCase> {};

TEST_P(BupotFileName, GivesHeaderKeysBeforeTheText) {
    const auto& c = GetParam();
    const auto r = ekstrak_data_dari_teks(header_text, c.nama_file);
    EXPECT_EQ(text_of(r, "MASA PAJAK"), c.masa);
    EXPECT_EQ(text_of(r, "NOMOR"), c.nomor);
    EXPECT_EQ(text_of(r, "STATUS BUPOT"), c.status);
    EXPECT_EQ(r.count("NAMA_FILE_SUMBER"), 0u) << "the recap run sets it";
}

// The third part counts as a status only when it is one as a whole: NORMALISASI and a company name
// are passed over, and the text's PEMBETULAN stands. "dibatalkan" is trimmed but keeps its case. A
// blank number falls back alone; with fewer than three parts all three values come from the text.
INSTANTIATE_TEST_SUITE_P(
    Table, BupotFileName,
    ::testing::Values(
        NameCase{"Januari 2025 - 2501ABC12 - CV SUMBER REJEKI.pdf", "Januari 2025", "2501ABC12", "PEMBETULAN"},
        NameCase{"Januari 2025 - 2501ABC12 - NORMAL - CV SUMBER REJEKI.pdf", "Januari 2025", "2501ABC12", "NORMAL"},
        NameCase{"Januari 2025 - 2501ABC12 - NORMAL - CV SUMBER REJEKI.PDF", "Januari 2025", "2501ABC12", "NORMAL"},
        NameCase{" Januari 2025 -  - NORMAL - X - Y.pdf", "Januari 2025", "2599TEXT", "NORMAL"},
        NameCase{"Januari 2025 - 2501ABC12 - dibatalkan  - CV X.pdf", "Januari 2025", "2501ABC12", "dibatalkan"},
        NameCase{"Januari 2025 - 2501ABC12 - PT BINA KONSTRUKSI - UTAMA.pdf", "Januari 2025", "2501ABC12",
                 "PEMBETULAN"},
        NameCase{"Januari 2025 - 2501ABC12 - NORMALISASI - CV X.pdf", "Januari 2025", "2501ABC12", "PEMBETULAN"},
        NameCase{"Januari 2025 - 2501ABC12.pdf", "Maret 2025", "2599TEXT", "PEMBETULAN"},
        NameCase{"bupot_1735603200.pdf", "Maret 2025", "2599TEXT", "PEMBETULAN"},
        NameCase{"", "Maret 2025", "2599TEXT", "PEMBETULAN"}));

TEST(BupotExtraction, HeaderIsOnlyTheFirst1500Characters) {
    // 1496 letters and the line break take 1497 places, so the cut at 1500 leaves just "NOM" of
    // the label.
    const std::string teks = std::string(1496, 'x') + "\nNOMOR : 123\n";
    EXPECT_EQ(text_of(ekstrak_data_dari_teks(teks), "NOMOR"), "");
    // characters, not bytes: 1400 two-byte letters still leave the label inside
    std::string letters;
    // 1400 letters take 2800 bytes. Counted in bytes the label would lie far outside; counted in
    // characters it ends well before 1500.
    for (int i = 0; i < 1400; ++i) letters += "é";
    EXPECT_EQ(text_of(ekstrak_data_dari_teks(letters + "\nNOMOR : 123\n"), "NOMOR"), "123");
}

// "NPWP / NIK" stands in both A and C with different numbers, so a mix-up of sections would show.
// Tests below cut this text at "C. IDENTITAS" and overwrite its first two characters, so its
// beginning and that heading must stay.
const std::string sections =
    "A. IDENTITAS WAJIB PAJAK\nNPWP / NIK : 0123456789012345\nNAMA : CV  A\n"
    "B. PEMOTONGAN DAN/ATAU PEMUNGUTAN PPh\nJenis PPh : Pasal 23\n"
    "24-104-01 Jasa Teknik 1.000.000,50 2,5 25.000,01\n"
    "C. IDENTITAS PEMOTONG\nNPWP / NIK : 0987654321098765\nNAMA PEMOTONG DAN/ATAU PEMUNGUT PPh : PT B\n"
    "TANGGAL : 31 Januari 2025\nNAMA PENANDATANGAN : BUDI Dengan ini saya menyatakan\n";

TEST(BupotExtraction, SectionsAmountsRateAndSigner) {
    const auto r = ekstrak_data_dari_teks(sections);
    EXPECT_EQ(r.size(), 20u);
    EXPECT_EQ(text_of(r, "A_NPWP_NIK"), "0123456789012345");
    EXPECT_EQ(text_of(r, "A_NAMA"), "CV A");
    EXPECT_EQ(text_of(r, "B_JENIS_PPH"), "Pasal 23");
    EXPECT_EQ(text_of(r, "B_KODE_OBJEK"), "24-104-01");
    EXPECT_EQ(text_of(r, "B_OBJEK_PAJAK"), "Jasa Teknik");
    // Dots separate thousands and the comma starts the decimals: 1.000.000,50 becomes 1000000.5.
    EXPECT_EQ(number_of(r, "B_DPP_RP"), fractional_number(1000000.5));
    EXPECT_EQ(text_of(r, "B_TARIF_PERSEN"), "2,5") << "the rate stays text";
    EXPECT_EQ(number_of(r, "B_PPH_RP"), fractional_number(25000.01));
    EXPECT_EQ(text_of(r, "C_NPWP_NIK"), "0987654321098765");
    EXPECT_EQ(text_of(r, "C_NAMA_PEMOTONG"), "PT B");
    EXPECT_EQ(text_of(r, "C_TANGGAL"), "31 Januari 2025");
    EXPECT_EQ(text_of(r, "C_NAMA_PENANDATANGAN"), "BUDI") << "cut at the closing statement";
}

TEST(BupotExtraction, WithoutHeadingANoSectionIsRead) {
    std::string teks = sections;
    // Turns "A." into "X.", which spoils heading A alone. B and C still have their headings, yet
    // they stay empty too, because the sections are found starting from A.
    teks.replace(0, 2, "X.");
    const auto r = ekstrak_data_dari_teks(teks);
    for (const char* key : {"A_NPWP_NIK", "B_JENIS_PPH", "B_KODE_OBJEK", "C_NPWP_NIK", "C_NAMA_PENANDATANGAN"})
        EXPECT_EQ(text_of(r, key), "") << key;
    EXPECT_EQ(number_of(r, "B_DPP_RP"), whole_number(0));
    EXPECT_EQ(number_of(r, "B_PPH_RP"), whole_number(0));
}

TEST(BupotExtraction, WithoutHeadingCOnlyAAndBAreRead) {
    // Cuts the text just before heading C, so section B has to end at the end of the text instead.
    const std::string teks = sections.substr(0, sections.find("C. IDENTITAS"));
    const auto r = ekstrak_data_dari_teks(teks);
    EXPECT_EQ(text_of(r, "A_NAMA"), "CV A");
    EXPECT_EQ(text_of(r, "B_KODE_OBJEK"), "24-104-01");
    for (const char* key : {"C_NPWP_NIK", "C_NAMA_PEMOTONG", "C_TANGGAL", "C_NAMA_PENANDATANGAN"})
        EXPECT_EQ(text_of(r, key), "") << key;
}

TEST(BupotExtraction, TextAfterARepeatedHeadingAIsNotUsed) {
    // The first heading A wins, and its section stops at the second one, so the name is PERTAMA
    // and not CV A.
    const auto r = ekstrak_data_dari_teks("A. IDENTITAS WAJIB PAJAK\nNAMA : PERTAMA\n" + sections);
    EXPECT_EQ(text_of(r, "A_NAMA"), "PERTAMA");
    EXPECT_EQ(text_of(r, "B_JENIS_PPH"), "") << "heading B stands after the second heading A";
}

struct RowCase {
    std::string rows;
    std::string kode, objek;
    NumberField dpp;
    std::string tarif;
    NumberField pph;
};
class TaxObjectRow : public ::testing::TestWithParam<RowCase> {};
TEST_P(TaxObjectRow, IsCodeNameAndThreeNumberRuns) {
    const auto& c = GetParam();
    // Both headings are needed before the rows, since section B is not read without heading A.
    const auto r = ekstrak_data_dari_teks("A. IDENTITAS WAJIB PAJAK\nB. PEMOTONGAN DAN/ATAU PEMUNGUTAN\n" + c.rows);
    EXPECT_EQ(text_of(r, "B_KODE_OBJEK"), c.kode);
    EXPECT_EQ(text_of(r, "B_OBJEK_PAJAK"), c.objek);
    EXPECT_EQ(number_of(r, "B_DPP_RP"), c.dpp);
    EXPECT_EQ(text_of(r, "B_TARIF_PERSEN"), c.tarif);
    EXPECT_EQ(number_of(r, "B_PPH_RP"), c.pph);
}
// The name must stay on the code's line, but the three numbers may run over line ends. A row whose
// name is broken is passed over for the next code. The first three number runs count: in "Jasa
// Pasal 23 1.000.000 2" the base becomes 23, the rate 1.000.000 and the tax 2.
INSTANTIATE_TEST_SUITE_P(
    Table, TaxObjectRow,
    ::testing::Values(
        RowCase{"24-104-01 Jasa Teknik 1.000.000 2 20.000\n", "24-104-01", "Jasa Teknik", whole_number(1000000), "2",
                whole_number(20000)},
        RowCase{"24-104-01 Jasa\nTeknik 1.000.000 2 20.000\n", "", "", whole_number(0), "", whole_number(0)},
        RowCase{"24-104-01 Jasa\nTeknik 1 2 3\n24-100-02 Sewa 500 10 50\n", "24-100-02", "Sewa", whole_number(500),
                "10", whole_number(50)},
        RowCase{"24-104-01 Jasa Pasal 23 1.000.000 2\n", "24-104-01", "Jasa Pasal", whole_number(23), "1.000.000",
                whole_number(2)},
        RowCase{"24-104-01 Jasa 1.000\n2\n3\n", "24-104-01", "Jasa", whole_number(1000), "2", whole_number(3)}));

TEST(BupotExtraction, EmptyTextKeepsOnlyTheFileNameValues) {
    const auto r = ekstrak_data_dari_teks("", "Januari 2025 - 2501ABC12 - NORMAL - CV X.pdf");
    EXPECT_EQ(r.size(), 20u);
    EXPECT_EQ(text_of(r, "STATUS BUPOT"), "NORMAL");
    // Of the 20 keys, 3 come from the file name and 2 are amounts that default to the number 0;
    // the other 15 must be empty text.
    for (const auto& [key, value] : r) {
        if (key == "MASA PAJAK" || key == "NOMOR" || key == "STATUS BUPOT") continue;
        if (key == "B_DPP_RP" || key == "B_PPH_RP") EXPECT_EQ(number_of(r, key), whole_number(0));
        else EXPECT_EQ(text_of(r, key), "") << key;
    }
}

}  // namespace
}  // namespace pellum::modules
