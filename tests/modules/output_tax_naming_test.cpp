/*
 * Checks the text rules of the output-tax download without a browser or a portal. The month tests
 * call bulan_misi directly, and the rest go through the object that profil() returns, which builds
 * file stems and the wording of log and progress lines. The expected texts are written out in
 * full, so a change of wording fails here.
 */
#include <gtest/gtest.h>

#include "modules/mission_periods.h"
#include "modules/pdf_faktur_keluaran.h"

namespace pellum::modules {
namespace {

TEST(MissionPeriods, AllAloneMeansTheTwelveMonthsInOrder) {
    const auto months = bulan_misi({"ALL"});
    ASSERT_EQ(months.size(), 12u);
    EXPECT_EQ(months.front(), "Januari");
    EXPECT_EQ(months[2], "Maret");
    EXPECT_EQ(months.back(), "Desember");
}

TEST(MissionPeriods, OtherListsStandAsGiven) {
    EXPECT_EQ(bulan_misi({"Mei", "Maret"}), (std::vector<std::string>{"Mei", "Maret"}));
    // ALL is expanded only when it stands alone; beside a month it is passed on as it is.
    EXPECT_EQ(bulan_misi({"ALL", "Maret"}), (std::vector<std::string>{"ALL", "Maret"}));
    EXPECT_TRUE(bulan_misi({}).empty());
}

struct StemCase {
    std::string masa, tahun, nama, nomor, stem;
};

class OutputTaxStem : public ::testing::TestWithParam<StemCase> {};

TEST_P(OutputTaxStem, PutsTheNameBeforeTheNumber) {
    const auto& c = GetParam();
    EXPECT_EQ(pdf_faktur_keluaran::profil().stem(c.masa, c.tahun, {c.nama, c.nomor}), c.stem);
}

// Slashes become dashes in name and number alike, other characters barred from file names are
// dropped, and outer spaces go. An empty name gives TanpaData, so no part of the stem is blank.
INSTANTIATE_TEST_SUITE_P(
    Table, OutputTaxStem,
    ::testing::Values(StemCase{"Maret", "2025", "PT MAJU JAYA", "04002500000000001",
                               "Maret - 2025 - PT MAJU JAYA - 04002500000000001"},
                      StemCase{"Maret", "2025", "CV A/B: Sentosa", "040/25", "Maret - 2025 - CV A-B Sentosa - 040-25"},
                      StemCase{"April", "2025", "", "1", "April - 2025 - TanpaData - 1"},
                      StemCase{"Mei", "2025", "  PT \"Q\" <x>?*| ", "2", "Mei - 2025 - PT Q x - 2"}));

TEST(OutputTaxProfile, FallbackAndResultTexts) {
    const auto& p = pdf_faktur_keluaran::profil();
    EXPECT_EQ(p.fallback_stem("Maret", "2025", 3), "FakturKeluaran_Maret_2025_Baris3");
    EXPECT_EQ(p.skip_text("x"), "File sudah ada (Skip)");
    EXPECT_EQ(p.timeout_failure(p.file_timeout_text, "x"), "Gagal: Timeout: File tidak muncul");
    EXPECT_EQ(p.progress_text("Maret", 2, 5, 7), "Download Faktur Keluaran (Maret) - Hal ini: ke-2/5.\nTotal sukses keseluruhan: 7");
    EXPECT_EQ(p.ok_line(2, 5, "a.pdf"), "[2] OK: a.pdf");
    EXPECT_EQ(p.failure_line(2, 5, "why"), "[2] Gagal: why");
    EXPECT_EQ(p.retry_announcement(3), "Retry 3 item...");
}

}  // namespace
}  // namespace pellum::modules
