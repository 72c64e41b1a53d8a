/*
 * Checks the month choice without any window. Months are addressed by index from 0 for Januari to
 * 11 for Desember, and select-all is tied to them in both directions: twelve ticks set it, and
 * unticking one clears it.
 */
#include "dialogs/month_selection.h"

#include <gtest/gtest.h>

namespace pellum::dialogs {
namespace {

using Names = std::vector<std::string>;

TEST(MonthSelection, TickedMonthsComeInCalendarOrder) {
    MonthSelection s;
    s.set_month(2, true);  // Maret
    s.set_month(0, true);  // Januari
    EXPECT_EQ(s.chosen(), (Names{"Januari", "Maret"}));
    EXPECT_FALSE(s.all());
}

TEST(MonthSelection, AllTwelveOneByOneTickSelectAllAndGiveAll) {
    MonthSelection s;
    for (std::size_t i = 0; i < 12; ++i) {
        // Checked before each tick, so select-all must stay off with eleven months and turn on
        // only with the twelfth.
        EXPECT_FALSE(s.all()) << i;
        s.set_month(i, true);
    }
    EXPECT_TRUE(s.all());
    EXPECT_EQ(s.chosen(), (Names{"ALL"}));
}

TEST(MonthSelection, UntickingOneAfterSelectAllLeavesElevenNames) {
    MonthSelection s;
    s.set_all(true);
    for (std::size_t i = 0; i < 12; ++i) EXPECT_TRUE(s.month(i));
    s.set_month(4, false);  // Mei
    EXPECT_FALSE(s.all());
    EXPECT_EQ(s.chosen(), (Names{"Januari", "Februari", "Maret", "April", "Juni", "Juli", "Agustus", "September",
                                 "Oktober", "November", "Desember"}));
}

TEST(MonthSelection, NothingTickedChoosesNothing) {
    MonthSelection s;
    EXPECT_EQ(s.chosen(), std::nullopt);
    // Ticking and unticking has to end in the same empty state as a fresh selection.
    s.set_month(7, true);
    s.set_month(7, false);
    EXPECT_EQ(s.chosen(), std::nullopt);
    s.set_all(true);
    s.set_all(false);
    EXPECT_EQ(s.chosen(), std::nullopt);
}

TEST(MonthSelection, GridPutsJanuaryToJuneLeftAndJulyToDecemberRight) {
    // Cells are row, then column, with six rows to a column: index 11 lands in row 5 of column 1.
    EXPECT_EQ(month_grid_cell(0), (GridCell{0, 0}));
    EXPECT_EQ(month_grid_cell(5), (GridCell{5, 0}));
    EXPECT_EQ(month_grid_cell(6), (GridCell{0, 1}));
    EXPECT_EQ(month_grid_cell(11), (GridCell{5, 1}));
}

}  // namespace
}  // namespace pellum::dialogs
