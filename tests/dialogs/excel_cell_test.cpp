/*
 * Pins the cleaning of a spreadsheet cell: control characters go, blanks at both ends go, and one
 * leading run of =, + and @ goes, while a leading minus stays.
 */
#include "dialogs/excel_cell.h"

#include <gtest/gtest.h>

namespace pellum::dialogs {
namespace {

TEST(ExcelCell, NoneIsEmpty) { EXPECT_EQ(bersihkan_sel_excel(std::optional<std::string>()), ""); }

TEST(ExcelCell, Cases) {
    struct Case {
        std::string in;
        std::string out;
    };
    // "= =1" loses its first sign, then the blank behind it, and keeps "=1". The "a\0b" case gives
    // its length because a plain literal would end at the zero byte.
    for (const auto& c : {
             Case{"  =SUM(A1) ", "SUM(A1)"},
             Case{"+62 812", "62 812"},
             Case{"@@x", "x"},
             Case{"=", ""},
             Case{"= =1", "=1"},  // only the first run goes
             Case{"=+@ @x", "@x"},
             Case{"-5", "-5"},
             Case{"A\tB", "AB"},
             Case{"baris\nbaru", "barisbaru"},
             Case{"\r\n 2026 \x7f", "2026"},
             Case{std::string("a\0b", 3), "ab"},
             Case{"\x1f=x", "x"},
             Case{"\u00a0 =x\u3000", "x"},  // wide blanks count as blanks
             Case{"Rp\u00a01.000", "Rp\u00a01.000"},
             Case{"2026", "2026"},
             Case{"Désember", "Désember"},
             Case{"", ""},
         }) {
        EXPECT_EQ(bersihkan_sel_excel(c.in), c.out) << c.in;
    }
}

}  // namespace
}  // namespace pellum::dialogs
