// File names and result texts of the three withholding-slip download missions.

#include <gtest/gtest.h>

#include "modules/bupot_pihak_lain.h"
#include "modules/pdf_a1.h"
#include "modules/pdf_ebupot.h"

namespace pellum::modules {
namespace {

// One expected file stem. The cells are the texts already read from a row, in the order of the
// profile's cell list, and masa is the period the run is on. The profile is held by address, so
// profil() has to refer to an object that outlives the table.
struct StemCase {
    const SlipDownloadProfile* profile;
    std::string masa;
    std::vector<std::string> cells;
    std::string stem;
};

class SlipStem : public ::testing::TestWithParam<StemCase> {};

TEST_P(SlipStem, JoinsTheCleanedPartsWithDashes) {
    const auto& c = GetParam();
    EXPECT_EQ(c.profile->stem(c.masa, "2025", c.cells), c.stem);
}

// The rows show the cleaning of each part: a slash becomes a dash, while colons, quotes, angle
// brackets, question marks, stars and bars are dropped. So "25/00:1" turns into "25-001". An empty
// part becomes "TanpaData", which keeps the number of parts in the name the same.
INSTANTIATE_TEST_SUITE_P(
    Table, SlipStem,
    ::testing::Values(
        StemCase{&pdf_ebupot::profil(), "Maret 2025", {"2500ABCDE", "PT MAJU JAYA"}, "Maret 2025 - 2500ABCDE - PT MAJU JAYA"},
        StemCase{&pdf_ebupot::profil(), "Maret 2025", {"25/00:1", "CV \"Q\" <x>?*|"}, "Maret 2025 - 25-001 - CV Q x"},
        StemCase{&pdf_ebupot::profil(), "April 2025", {"", "PT A"}, "April 2025 - TanpaData - PT A"},
        StemCase{&pdf_a1::profil(), "Desember 2025", {"1.1-12.25-000001", "BUDI SANTOSO"},
                 "Desember 2025 - 1.1-12.25-000001 - BUDI SANTOSO"},
        StemCase{&pdf_a1::profil(), "Mei 2025", {"A/1", ""}, "Mei 2025 - A-1 - TanpaData"},
        // The row's own period opens the name, whatever period the run is on.
        StemCase{&bupot_pihak_lain::profil(), "Maret 2025", {"02-2025", "2500XYZ", "NORMAL", "PT PEMOTONG/CABANG"},
                 "02-2025 - 2500XYZ - NORMAL - PT PEMOTONG-CABANG"},
        StemCase{&bupot_pihak_lain::profil(), "Maret 2025", {"", "1", "DIBATALKAN", "PT: B"},
                 "TanpaData - 1 - DIBATALKAN - PT B"}));

// The last argument is the row's number and goes in without padding: 3 ends in "_Data_3" and 10 in
// "Baris10".
TEST(SlipProfiles, FallbackStemsKeepThePeriodUncleaned) {
    EXPECT_EQ(pdf_ebupot::profil().fallback_stem("Maret 2025", "2025", 3), "Maret 2025_Data_3");
    EXPECT_EQ(pdf_a1::profil().fallback_stem("Maret 2025", "2025", 1), "Maret 2025_Data_1");
    EXPECT_EQ(bupot_pihak_lain::profil().fallback_stem("Maret 2025", "2025", 10), "BupotPihakLain_Maret 2025_Baris10");
}

// The order of these paths is the order of the texts handed to stem(), so swapping two of them
// would swap parts of the file name. The leading dot keeps each search inside the current row, and
// XPath counts columns from 1.
TEST(SlipProfiles, CellsReadPerMission) {
    EXPECT_EQ(pdf_ebupot::profil().cells, (std::vector<std::string>{".//td[4]", ".//td[11]"}));
    EXPECT_EQ(pdf_a1::profil().cells, (std::vector<std::string>{".//td[5]", ".//td[12]"}));
    EXPECT_EQ(bupot_pihak_lain::profil().cells,
              (std::vector<std::string>{".//td[2]", ".//td[3]", ".//td[4]", ".//td[7]"}));
}

// The fields are filled by position in the table below, so a new field must be added at the same
// place in every row.
struct TextCase {
    const SlipDownloadProfile* profile;
    std::string skip, timeout, progress, ok, failure, retry;
    double file_wait;
    bool icon_fallback, announce_first, log_retried;
};

class SlipTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(SlipTexts, AreTheMissionsOwn) {
    const auto& c = GetParam();
    const auto& p = *c.profile;
    EXPECT_EQ(p.skip_text("Maret 2025 - 1 - PT A"), c.skip);
    // The profile's own timeout text is passed back into its own formatter. Only the ebupot
    // mission adds the file stem to the result; the other two return a fixed text.
    EXPECT_EQ(p.timeout_failure(p.file_timeout_text, "Maret 2025 - 1 - PT A"), c.timeout);
    // The numbers are the row on this page, the rows on this page and the successes so far: 2, 5
    // and 7 give "ke-2/5" and a total of 7.
    EXPECT_EQ(p.progress_text("Maret 2025", 2, 5, 7), c.progress);
    EXPECT_EQ(p.ok_line(2, 5, "a.pdf"), c.ok);
    EXPECT_EQ(p.failure_line(2, 5, "why"), c.failure);
    EXPECT_EQ(p.retry_announcement(3), c.retry);
    EXPECT_EQ(p.file_wait_seconds, c.file_wait);
    EXPECT_EQ(p.icon_fallback, c.icon_fallback);
    EXPECT_EQ(p.announce_retry_before_pause, c.announce_first);
    EXPECT_EQ(p.log_retried_rows, c.log_retried);
    // The same for all three missions, so it is checked here and has no column in the table.
    EXPECT_TRUE(p.waits_for_component_overlay);
}

// The third mission differs most: its lines show only the row, "[2]" and not "[2/5]", and it is
// the one with the icon fallback on and both retry flags off.
INSTANTIATE_TEST_SUITE_P(
    Table, SlipTexts,
    ::testing::Values(
        TextCase{&pdf_ebupot::profil(), "File sudah ada: Maret 2025 - 1 - PT A",
                 "Gagal (Timeout: File tidak stabil): Maret 2025 - 1 - PT A",
                 "Download PDF (Maret 2025) - Hal ini: ke-2/5.\nTotal sukses keseluruhan: 7", "[2/5] OK: a.pdf",
                 "[2/5] Gagal: why", "Mencoba ulang 3 data...", 60, false, true, true},
        TextCase{&pdf_a1::profil(), "File sudah ada (Skip)", "Gagal (Timeout: File tidak stabil/gagal rename)",
                 "Download PDF (Maret 2025) - Hal ini: ke-2/5.\nTotal sukses keseluruhan: 7", "[2/5] OK: a.pdf",
                 "[2/5] Gagal: why", "Mencoba ulang 3 data yang gagal...", 45, false, true, true},
        TextCase{&bupot_pihak_lain::profil(), "File sudah ada (Skip)", "Gagal: Timeout: File tidak muncul",
                 "Download Bupot Pihak Lain (Maret 2025) - Hal ini: ke-2/5.\nTotal sukses: 7", "[2] OK: a.pdf",
                 "[2] Gagal: why", "Retry 3 item...", 60, true, false, false}));

TEST(SlipProfiles, OnlyTheFormA1PrefixesAButtonFailure) {
    EXPECT_EQ(pdf_a1::profil().button_failure_prefix, "Tombol PDF tidak ditemukan/diklik: ");
    EXPECT_TRUE(pdf_ebupot::profil().button_failure_prefix.empty());
    EXPECT_TRUE(bupot_pihak_lain::profil().button_failure_prefix.empty());
}

// In XPath every text contains the empty string, so an empty month put into contains() would
// select the first item at hand. The path for it uses false() and selects nothing. A month with an
// apostrophe is put in double quotes.
TEST(OtherPartiesPeriodItem, TakesTheMonthAsALiteralAndNeverMatchesEverything) {
    EXPECT_EQ(bupot_pihak_lain::xpath_dropdown_item("Maret"),
              "//li[contains(@class, 'p-dropdown-item') and contains(., 'Maret')]");
    EXPECT_EQ(bupot_pihak_lain::xpath_dropdown_item("Jum'at"),
              "//li[contains(@class, 'p-dropdown-item') and contains(., \"Jum'at\")]");
    EXPECT_EQ(bupot_pihak_lain::xpath_dropdown_item(""), "//li[false()]");
}

}  // namespace
}  // namespace pellum::modules
