/*
 * Feeds short made-up texts and file names to ekstrak_data_a1() and checks the record it returns,
 * without a PDF or a browser. The cases fix which source wins when file name and text both give a
 * value, what a field falls back to, and how amounts are read. text_of() and number_of() read the
 * record by key, so an amount must be stored as a number and not as text. Two tables run as
 * parameterised suites; the other tests stand alone.
 */
#include <gtest/gtest.h>

#include "modules/rekap_a1_pdf.h"
#include "record_access.h"

namespace pellum::modules {
namespace {

// The number and period here differ from those in the file names below, so a result shows which
// source it came from.
const std::string header_text =
    "NOMOR BUKTI PEMOTONGAN\n2599TEXT\nPERIODE PENGHASILAN 03-12\nA. IDENTITAS PENERIMA PENGHASILAN\n";

struct NameCase {
    std::string nama_file;
    std::string masa_pajak, nomor_bupot, nama_wp;
};

class A1FileName : public ::testing::TestWithParam<NameCase> {};

TEST_P(A1FileName, GivesPeriodNumberAndRecipientBeforeTheText) {
    const auto& c = GetParam();
    const auto r = ekstrak_data_a1(header_text, c.nama_file);
    EXPECT_EQ(text_of(r, "NAMA_FILE_SUMBER"), c.nama_file);
    EXPECT_EQ(text_of(r, "MASA_PAJAK"), c.masa_pajak);
    EXPECT_EQ(text_of(r, "NOMOR_BUPOT"), c.nomor_bupot);
    EXPECT_EQ(text_of(r, "NAMA_WP"), c.nama_wp);
    EXPECT_EQ(text_of(r, "A_NAMA"), c.nama_wp) << "without a name entry in the text";
}

// A name needs three parts to count. With two, period and number come from the text and the
// recipient stays empty; a blank number part falls back alone, to 2599TEXT. Parts after the third
// are dropped, so "BUDI - SANTOSO" gives BUDI, and only a lower-case ".pdf" is removed.
INSTANTIATE_TEST_SUITE_P(
    Table, A1FileName,
    ::testing::Values(
        NameCase{"Desember 2025 - 2500000123 - BUDI SANTOSO.pdf", "Desember 2025", "2500000123", "BUDI SANTOSO"},
        NameCase{"Desember 2025 - 2500000123 - BUDI - SANTOSO.pdf", "Desember 2025", "2500000123", "BUDI"},
        NameCase{"Desember 2025 -   - BUDI SANTOSO.pdf", "Desember 2025", "2599TEXT", "BUDI SANTOSO"},
        NameCase{"Desember 2025 - 2500000123 - BUDI SANTOSO.PDF", "Desember 2025", "2500000123", "BUDI SANTOSO.PDF"},
        NameCase{"  Desember 2025  - 2500000123 - BUDI SANTOSO .pdf", "Desember 2025", "2500000123", "BUDI SANTOSO"},
        NameCase{"Desember 2025 - 2500000123.pdf", "03-12", "2599TEXT", ""},
        NameCase{"bupot_a1_1735603200.pdf", "03-12", "2599TEXT", ""},
        NameCase{"", "03-12", "2599TEXT", ""}));

TEST(A1Extraction, EmptyTextGivesEveryKeyItsDefault) {
    const auto r = ekstrak_data_a1("", "Desember 2025 - 2500000123 - BUDI SANTOSO.pdf");
    // The 35 keys are the 7 texts listed below, A_NAMA, the 23 amounts at indices 7 to 29, and the
    // source file, period, number and recipient.
    EXPECT_EQ(r.size(), 35u);
    for (const char* key : {"A_NIK_NPWP", "A_STATUS_PTKP", "A_POSISI", "C_NPWP_PEMOTONG", "C_NAMA_PEMOTONG",
                            "C_TANGGAL_BUPOT", "C_NAMA_PENANDATANGAN"})
        EXPECT_EQ(text_of(r, key), "") << key;
    EXPECT_EQ(text_of(r, "A_NAMA"), "BUDI SANTOSO");
    for (std::size_t i = 7; i < 30; ++i)
        EXPECT_EQ(number_of(r, std::string(kolom_rapi_a1[i])), whole_number(0)) << kolom_rapi_a1[i];
}

TEST(A1Extraction, AlternativePrintingsOfTheIdentityFields) {
    // The last line has no line break, so the date must be found without one. The payer's name
    // follows the hyphen after the NITKU, and runs of spaces shrink to one.
    const std::string teks =
        "STATUS NORMAL\n3201234567890001234\n"
        "Nama\n:  SITI   AMINAH\n"
        "Jenis Kelamin Wanita TK1\n"
        "A.6 Posisi: Analis\n"
        "Staf Pajak\n"
        "C.1\n0012345678901234\nC.2 NITKU 123-PT  SUMBER\n"
        "dicetak 5 Maret 2025";
    const auto r = ekstrak_data_a1(teks);
    EXPECT_EQ(text_of(r, "A_NIK_NPWP"), "3201234567890001") << "first 16 of a longer run";
    EXPECT_EQ(text_of(r, "A_NAMA"), "SITI AMINAH");
    EXPECT_EQ(text_of(r, "A_STATUS_PTKP"), "TK1") << "the status after the gender word";
    EXPECT_EQ(text_of(r, "A_POSISI"), "Staf Pajak") << "\"Posisi:\" needs the line walk";
    EXPECT_EQ(text_of(r, "C_NPWP_PEMOTONG"), "0012345678901234");
    EXPECT_EQ(text_of(r, "C_NAMA_PEMOTONG"), "PT SUMBER");
    EXPECT_EQ(text_of(r, "C_TANGGAL_BUPOT"), "5 Maret 2025") << "a date at the very end";
    EXPECT_EQ(text_of(r, "C_NAMA_PENANDATANGAN"), "PT SUMBER") << "no signer lines";
}

TEST(A1Extraction, PositionIsCutAtTheNextItem) {
    // Without a colon after the label the value stands on the same line and ends before "A.7";
    // with a colon it is taken from a following line.
    const auto r = ekstrak_data_a1("A.6 Posisi  Kepala  Bagian A.7 Nomor : 1\n");
    EXPECT_EQ(text_of(r, "A_POSISI"), "Kepala Bagian");
    const auto walk = ekstrak_data_a1("A.6 Posisi:\nA.7 lain\nA.6 Posisi:\nDirektur\n");
    EXPECT_EQ(text_of(walk, "A_POSISI"), "Direktur") << "a next line beginning with A. is passed over";
}

struct SignerCase {
    std::string lines;
    std::string signer;
};
class A1Signer : public ::testing::TestWithParam<SignerCase> {};
TEST_P(A1Signer, IsTheFirstPlainLineAfterTheMarker) {
    const auto r = ekstrak_data_a1("C.2 NITKU 1 - PT PEMOTONG\n" + GetParam().lines);
    EXPECT_EQ(text_of(r, "C_NAMA_PENANDATANGAN"), GetParam().signer);
}
// The signer may stand on the first or second line after the marker: one C. line in between is
// passed over, two are too many and the payer's name is used. A colon is removed but the spaces
// around it stay, hence four in "Nama Lengkap    SITI AMINAH".
INSTANTIATE_TEST_SUITE_P(
    Table, A1Signer,
    ::testing::Values(SignerCase{"C.5 Nama Penandatangan\nSITI AMINAH\n", "SITI AMINAH"},
                      SignerCase{"C.5\nC.6 Tanda tangan\nSITI AMINAH\n", "SITI AMINAH"},
                      SignerCase{"C.5\nC.6\nC.7\nSITI AMINAH\n", "PT PEMOTONG"},
                      SignerCase{"C.5\nNama Lengkap  :  SITI AMINAH\n", "Nama Lengkap    SITI AMINAH"},
                      SignerCase{"Nama Penandatangan\nPernyataan benar\n:\nC.5\nBUDI\n", "BUDI"},
                      SignerCase{"", "PT PEMOTONG"}));

// Dots are thousands separators, so 1.000 is 1000. In row 23 parentheses mean a negative amount,
// while "(lebih)" in its label holds no digits and is not taken for one.
TEST(A1Extraction, SignedRow23AndUnsignedRowsFromLines) {
    const auto r = ekstrak_data_a1("  1.  Gaji   1.000  \n\n22. DTP (300)\n23. Kurang (lebih) dipotong (1.250.000)\n");
    EXPECT_EQ(number_of(r, "B1_GAJI_PENSIUN"), whole_number(1000));
    EXPECT_EQ(number_of(r, "B22_PPH21_DTP"), whole_number(0)) << "parentheses are no amount for rows 1 to 22";
    EXPECT_EQ(number_of(r, "B23_PPH21_KURANG_LEBIH_POTONG"), whole_number(-1250000));
}

}  // namespace
}  // namespace pellum::modules
