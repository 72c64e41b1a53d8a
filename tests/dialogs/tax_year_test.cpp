/*
 * Checks that a typed tax year is trimmed and accepted only as four ASCII digits.
 */
#include "dialogs/tax_year.h"

#include <gtest/gtest.h>

namespace pellum::dialogs {
namespace {

TEST(TaxYear, FourDigitsWithBlanksAroundAreAccepted) {
    EXPECT_EQ(tahun_pajak_dari_isian(" 2026 "), "2026");
    EXPECT_EQ(tahun_pajak_dari_isian("2026"), "2026");
    EXPECT_EQ(tahun_pajak_dari_isian("\t2025\n"), "2025");
    // There is no range check: four digits are enough.
    EXPECT_EQ(tahun_pajak_dari_isian("0000"), "0000");
}

TEST(TaxYear, AnythingElseIsRefused) {
    // "2O26" holds a letter O, and the last two entries are digits outside ASCII.
    for (const char* entry : {"", "   ", "26", "20266", "2O26", "20 26", "+2026", "-202", "2026.", "١٢٣٤", "²⁰²⁶"})
        EXPECT_EQ(tahun_pajak_dari_isian(entry), std::nullopt) << entry;
}

TEST(TaxYear, ThisYearIsFourDigits) { EXPECT_TRUE(tahun_pajak_dari_isian(tahun_sekarang())); }

}  // namespace
}  // namespace pellum::dialogs
