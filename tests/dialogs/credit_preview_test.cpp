/*
 * Checks how credit rows are counted and turned into text. Counting looks at the Aksi cell alone:
 * a row holding "tidak" in any letter case is not credited and every other row is, so the two
 * counts add up to the total. The counts feed the statistics line, while the preview turns one row
 * into seven cleaned strings.
 */
#include "dialogs/credit_preview.h"

#include <gtest/gtest.h>

namespace pellum::dialogs {
namespace {

CreditRow row_with_aksi(std::optional<std::string> aksi) {
    CreditRow row;
    row.cells["NomorFaktur"] = "0100";
    row.cells["Aksi"] = std::move(aksi);
    return row;
}

TEST(CreditPreview, TidakInAnyCaseUncredits) {
    struct Case {
        std::optional<std::string> aksi;
        bool uncredits;
    };
    // The word may stand anywhere in the cell but must be unbroken, so "Tida k" still credits. An
    // empty or null cell credits too.
    for (const auto& c : {Case{"Tidak", true}, Case{"TIDAK DIKREDITKAN", true}, Case{"jangan tidak", true},
                          Case{"tIdAk", true}, Case{"Kredit", false}, Case{"", false}, Case{std::nullopt, false},
                          Case{"Tida k", false}}) {
        const auto counts = hitung_kredit({row_with_aksi(c.aksi)});
        EXPECT_EQ(counts.tidak_dikreditkan, c.uncredits ? 1u : 0u) << c.aksi.value_or("<none>");
        EXPECT_EQ(counts.dikreditkan + counts.tidak_dikreditkan, 1u);
    }
}

TEST(CreditPreview, ATableWithoutAksiCreditsEveryRow) {
    CreditRow row;
    row.cells["NomorFaktur"] = "1";
    EXPECT_EQ(hitung_kredit({row, row, row}), (CreditCounts{3, 3, 0}));
}

TEST(CreditPreview, StatisticsLine) {
    // The counts are given as total, credited, not credited.
    EXPECT_EQ(baris_statistik("kredit.xlsx", {3, 2, 1}),
              "File: kredit.xlsx  |  Total: 3 Baris  |  Dikreditkan: 2  |  Tidak Dikreditkan: 1");
    EXPECT_EQ(baris_statistik("kosong.xlsx", hitung_kredit({})),
              "File: kosong.xlsx  |  Total: 0 Baris  |  Dikreditkan: 0  |  Tidak Dikreditkan: 0");
}

TEST(CreditPreview, RowLineNumbersFromOneAndCleansEveryCell) {
    CreditRow row;
    row.index = 0;
    row.cells = {{"NomorFaktur", "  =HYPERLINK(\"x\")"}, {"MasaAsal", "Jan\tuari"}, {"TahunAsal", "2026"},
                 {"MasaTujuan", "@Februari"},           {"TahunTujuan", std::nullopt}, {"Aksi", "+Kredit\n"}};
    EXPECT_EQ(baris_preview(row),
              (std::array<std::string, 7>{"1", "HYPERLINK(\"x\")", "Januari", "2026", "Februari", "", "Kredit"}));

    // The index counts from zero, so 41 shows as "42". Absent cells become empty strings and the
    // row keeps its seven columns.
    CreditRow missing;
    missing.index = 41;
    EXPECT_EQ(baris_preview(missing), (std::array<std::string, 7>{"42", "", "", "", "", "", ""}));
}

}  // namespace
}  // namespace pellum::dialogs
