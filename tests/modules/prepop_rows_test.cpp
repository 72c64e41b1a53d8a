// The pre-populated downloads' month groups, PDF names, empty-table rows and
// the output-folder tests that decide whether an invoice's PDF is already there.

#include <gtest/gtest.h>

#include <filesystem>

#include "modules/excel_prepop.h"
#include "modules/prepop_filter_check.h"
#include "modules/prepop_invoice_pdf.h"
#include "modules/prepop_page_load.h"
#include "modules/prepop_table.h"
#include "platform/clock.h"
#include "platform/seam.h"
#include "slip_pdf.h"
#include "temp_folder.h"

namespace pellum::modules::excel_prepop {
namespace {

using Months = std::vector<std::string>;

// "ALL" on its own expands to the twelve month names in calendar order, and chunks_masa cuts that
// list in twos, giving 12 / 2 = 6 groups. The size is an ASSERT because front() and back() on an
// empty vector are undefined, so the test has to stop there if no groups come back.
TEST(PrepopMonths, AllIsTwelveMonthsInSixPairs) {
    const auto groups = chunks_masa(target_bulan({"ALL"}));
    ASSERT_EQ(groups.size(), 6u);
    EXPECT_EQ(groups.front(), (Months{"Januari", "Februari"}));
    EXPECT_EQ(groups.back(), (Months{"November", "Desember"}));
    EXPECT_EQ(target_bulan({"ALL"}).size(), 12u);
}

// Pairs are formed by position in the given list, so Januari and Maret share a group although
// Februari lies between them. An odd count leaves the last month in a group of its own, and an
// empty list gives no groups at all.
TEST(PrepopMonths, GroupsFollowTheListNotTheCalendar) {
    struct Case {
        Months given;
        std::vector<std::string> labels;
    };
    // "ALL" is expanded only when it is the sole entry. Next to "Januari" it stays an ordinary
    // element, and the two come out as one group labelled "ALL, Januari".
    const std::vector<Case> cases{
        {{"Januari", "Maret", "Mei"}, {"Januari, Maret", "Mei"}},
        {{"Januari", "Februari", "Maret", "April", "Mei"}, {"Januari, Februari", "Maret, April", "Mei"}},
        {{"ALL", "Januari"}, {"ALL, Januari"}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> labels;
        for (const auto& group : chunks_masa(target_bulan(c.given))) labels.push_back(chunk_label(group));
        EXPECT_EQ(labels, c.labels);
    }
}

// An empty month or year cell takes the caller's fallback, and if that is empty too, the fixed
// words "Masa" and "Tahun". An empty seller becomes Penjual_Unknown in the file name. In the first
// case the filled month cell "Maret" wins over the wider fallback "Maret, April".
TEST(PrepopRowName, EmptyCellsTakeTheirDefaults) {
    struct Case {
        std::string seller, number, masa, year, fallback_masa, fallback_year;
        std::string nomor, stem;
    };
    const std::vector<Case> cases{
        {"PT A/B: Jaya", "0100", "Maret", "2025", "Maret, April", "2025", "0100", "Maret - 2025 - PT A-B Jaya - 0100"},
        {"", "", "", "", "Maret, April", "2025", "Faktur_1", "Maret, April - 2025 - Penjual_Unknown - Faktur_1"},
        {"PT C", "7", "", "", "", "", "7", "Masa - Tahun - PT C - 7"},
    };
    for (const auto& c : cases) {
        // The fifth argument is the zero-based row index, and a missing invoice number is built
        // from it plus one: 0 gives Faktur_1 here, and 4 gives Faktur_5 below.
        const auto m = metadata_dari_sel(c.seller, c.number, c.masa, c.year, 0, c.fallback_masa, c.fallback_year);
        EXPECT_EQ(m.nomor_faktur, c.nomor);
        EXPECT_EQ(m.final_filename, c.stem);
    }
    EXPECT_EQ(metadata_dari_sel("PT A/B", "", "", "", 4, "", "").nama_penjual, "PT A/B");  // raw before cleaning
    EXPECT_EQ(metadata_dari_sel("", "", "", "", 4, "", "").nomor_faktur, "Faktur_5");
}

// A phrase may sit in the middle of longer text, and text of white space alone also counts as
// empty. The last case holds the word "Data" without a full phrase, and must stay a real row or
// its invoice would be taken for an empty table.
TEST(PrepopEmptyRow, PhrasesAnywhereInAnyCase) {
    EXPECT_TRUE(teks_baris_kosong("No Data Found"));
    EXPECT_TRUE(teks_baris_kosong("  Maaf, TIDAK ADA DATA untuk filter ini  "));
    EXPECT_TRUE(teks_baris_kosong("no records"));
    EXPECT_TRUE(teks_baris_kosong("Data tidak ditemukan."));
    EXPECT_TRUE(teks_baris_kosong(" \n "));
    EXPECT_FALSE(teks_baris_kosong("PT Data Sentosa 0100 Maret 2025"));
}

// Without a given page size the span of the report supplies it: "1 - 25 dari 55" is 25 rows a
// page, and 55 / 25 rounded up is 3 pages. A text of two numbers such as "2 of 7" already states
// the page count. With neither a report nor buttons the answer is nullopt, which keeps "unknown"
// apart from a real count.
TEST(PrepopPaging, PagesThePaginatorStates) {
    struct Case {
        std::string report;
        std::optional<int> rows_per_page;
        int highest_button;
        std::optional<int> pages;
    };
    // In "51 - 51 dari 51" the span is one row and would give 51 pages, so the known size of 25 is
    // used: 51 / 25 rounds up to 3. Likewise 1.234 is read as 1234, and 1234 / 25 rounds up to 50.
    // For "1 - 2 dari 6" the report gives 3 pages, but button 5 raises that to 5.
    const std::vector<Case> cases{
        {"Menampilkan 1 - 25 dari 55 data", std::nullopt, 3, 3},
        {"Showing 26 to 50 of 51 entries", std::nullopt, 0, 3},
        {"51 - 51 dari 51", 25, 0, 3},                 // the last page's span is not the page size
        {"1 - 25 dari 1.234", 25, 5, 50},              // a thousands separator is part of the number
        {"2 of 7", std::nullopt, 3, 7},
        {"", std::nullopt, 4, 4},                      // only the page buttons
        {"1 - 2 dari 6", std::nullopt, 5, 5},          // a button beyond the report wins
        {"", std::nullopt, 0, std::nullopt},
        {"Tidak ada data", std::nullopt, 0, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(halaman_dinyatakan(c.report, c.rows_per_page, c.highest_button), c.pages) << c.report;
}

// A table counts as loaded once its overlay is gone; after a change of the rows
// a page, only once it has redrawn its rows: the new number a page, the last page,
// or another number of rows than before (a paginator can count a page ahead).
TEST(PrepopPageLoad, AfterASwitchTheRowsMustHaveBeenRedrawn) {
    struct Case {
        const char* name;
        IsiHalaman isi;
        std::optional<int> sebelum;
        bool termuat;
    };
    const Case cases[] = {
        {"25 rows", {false, 25, false}, 10, true},
        {"the old 10 rows", {false, 10, false}, 10, false},
        {"the old 10 rows on the last page", {false, 10, true}, 10, true},
        {"3 rows where 2 were, the paginator counting ahead", {false, 3, false}, 2, true},
        {"still loading", {true, 25, false}, 10, false},
        {"no switch pending", {false, 10, false}, std::nullopt, true},
        {"no switch pending, loading", {true, 10, false}, std::nullopt, false},
    };
    for (const auto& c : cases) EXPECT_EQ(halaman_termuat(c.isi, 25, c.sebelum), c.termuat) << c.name;
}

TEST(PrepopPageLoad, RowsAPageFromTheDropdownsText) {
    EXPECT_EQ(baris_per_halaman("25"), 25);
    EXPECT_EQ(baris_per_halaman(" 10 "), 10);
    EXPECT_EQ(baris_per_halaman(""), std::nullopt);
    EXPECT_EQ(baris_per_halaman("25 / halaman"), std::nullopt);
    EXPECT_EQ(baris_per_halaman("Semua"), std::nullopt);
}

// Months come back in calendar order, whatever their order or case in the text. A bare number
// counts as a month from its position in the year, so "03" is Maret while "13" names none.
TEST(PrepopFilterCheck, MonthsATextNames) {
    struct Case {
        std::string text;
        Months months;
    };
    const std::vector<Case> cases{
        {"Januari, Februari", {"Januari", "Februari"}},
        {"februari, JANUARI", {"Januari", "Februari"}},
        {"Masa Pajak\nMaret", {"Maret"}},
        {"03", {"Maret"}},
        {"12", {"Desember"}},
        {"13", {}},
        {"Pilih", {}},
        {"", {}},
        {"Meilani", {}},  // a month name inside a longer word is not the month
    };
    for (const auto& c : cases) EXPECT_EQ(bulan_dalam_teks(c.text), c.months) << c.text;
}

// An empty reason means the rows fit the filter; otherwise the text names the value that does not
// belong. Numeric cells are turned into month names first, so "03" passes as Maret and "11" is
// reported as November.
TEST(PrepopFilterCheck, RowsOfOtherMonthsOrYearsAreNotTheFiltersList) {
    struct Case {
        std::vector<PeriodeBaris> rows;
        std::string reason;
    };
    const std::vector<Case> cases{
        {{{"Maret", "2025"}, {"April", "2025"}}, ""},
        {{}, ""},
        {{{"Maret", "2025"}, {"Mei", "2025"}}, "tabel memuat baris masa Mei"},
        {{{"03", "2025"}, {"11", "2025"}}, "tabel memuat baris masa November"},
        {{{"Maret", "2024"}}, "tabel memuat baris tahun 2024"},
        {{{"", ""}, {"-", "n/a"}}, ""},  // cells that name nothing are not held against the list
    };
    for (const auto& c : cases) EXPECT_EQ(baris_di_luar_filter(c.rows, {"Maret", "April"}, "2025"), c.reason);
    // This is the opposite check: wanted months that were not found, joined in the order they were
    // asked for.
    EXPECT_EQ(bulan_hilang({"Maret", "April", "Mei"}, {"April"}), "Maret, Mei");
    EXPECT_EQ(bulan_hilang({"Maret"}, {"Maret"}), "");
}

// GoogleTest builds a new fixture object for each test, so files written by one test are not in
// the folder_ of the next.
class PrepopPresentPdf : public ::testing::Test {
protected:
    test::TempFolder folder_;
};

// A zero-byte file under the right name is not a finished PDF, so the row still counts as absent
// until the same file has content.
TEST_F(PrepopPresentPdf, ExactNameCountsOnlyWithContent) {
    test::write_file(folder_ / "Maret - 2025 - PT A - 0100.pdf", "");
    EXPECT_FALSE(_cek_pdf_faktur_masukan_sudah_ada(folder_.path(), "Maret - 2025 - PT A - 0100", "Faktur_1").first);
    test::write_file(folder_ / "Maret - 2025 - PT A - 0100.pdf", "%PDF");
    const auto [found, name] = _cek_pdf_faktur_masukan_sudah_ada(folder_.path(), "Maret - 2025 - PT A - 0100", "0100");
    EXPECT_TRUE(found);
    EXPECT_EQ(name, "Maret - 2025 - PT A - 0100.pdf");
}

// The wanted number gets the same cleaning as a file name, so "ab/0100" is compared as "ab-0100"
// and matches AB-0100 although month, year and seller differ. The name returned is the one on
// disk, with its own case. A number that merely shares its ending, 10100, does not match.
TEST_F(PrepopPresentPdf, SameNumberUnderOtherNamePartsCountsInAnyCase) {
    test::write_file(folder_ / "Januari - 2024 - pt lama - AB-0100.PDF", "%PDF");
    const auto [found, name] =
        _cek_pdf_faktur_masukan_sudah_ada(folder_.path(), "Maret - 2025 - PT Baru - ab/0100", "ab/0100");
    EXPECT_TRUE(found);
    EXPECT_EQ(name, "Januari - 2024 - pt lama - AB-0100.PDF");
    EXPECT_FALSE(_cek_pdf_faktur_masukan_sudah_ada(folder_.path(), "Maret - 2025 - PT Baru - 10100", "10100").first);
}

TEST_F(PrepopPresentPdf, AFileNamedForTheRowThatHoldsAnotherInvoiceIsNotTheRows) {
    const std::string stem = "Maret - 2025 - PT B - 04024030000512150";
    test::write_pdf(folder_ / (stem + ".pdf"), {{{{40, "Nomor Faktur: 04024030000238700"}}}});
    EXPECT_FALSE(_cek_pdf_faktur_masukan_sudah_ada(folder_.path(), stem, "04024030000512150").first);
    test::write_pdf(folder_ / "Januari - 2024 - PT B - 04024030000512150.pdf", {{{{40, "Nomor: 040.240-30.000512150"}}}});
    EXPECT_EQ(_cek_pdf_faktur_masukan_sudah_ada(folder_.path(), stem, "04024030000512150").second,
              "Januari - 2024 - PT B - 04024030000512150.pdf");
    test::write_pdf(folder_ / (stem + ".pdf"), {{{{40, "Nomor Faktur: 04024030000512150"}}}});
    EXPECT_EQ(_cek_pdf_faktur_masukan_sudah_ada(folder_.path(), stem, "04024030000512150").second, stem + ".pdf");
}

TEST_F(PrepopPresentPdf, AnEmptyNumberCellMatchesOnlyTheExactName) {
    test::write_file(folder_ / "Januari - 2024 - PT Lama - Faktur_1.pdf", "%PDF");
    EXPECT_FALSE(
        _cek_pdf_faktur_masukan_sudah_ada(folder_.path(), "Maret - 2025 - PT Baru - Faktur_1", "Faktur_1").first);
    EXPECT_FALSE(_cek_pdf_faktur_masukan_sudah_ada(folder_ / "missing", "x", "0100").first);
}

TEST_F(PrepopPresentPdf, UnfinishedDownloadWait) {
    platform::Override<platform::Clock> clock(std::make_shared<platform::FakeClock>());
    EXPECT_TRUE(_tunggu_download_aktif_selesai(folder_.path(), 1));
    // A limit of zero yields false even though the folder holds no download.
    EXPECT_FALSE(_tunggu_download_aktif_selesai(folder_.path(), 0));
    // Chromium browsers give a partial download the .crdownload suffix. Nothing removes this one,
    // so the wait uses up its limit and fails.
    test::write_file(folder_ / "a.pdf.crdownload", "x");
    EXPECT_FALSE(_tunggu_download_aktif_selesai(folder_.path(), 3));
}

}  // namespace
}  // namespace pellum::modules::excel_prepop
