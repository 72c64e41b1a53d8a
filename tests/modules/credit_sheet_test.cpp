// How the crediting missions read a credit workbook: cells by column name, an
// empty cell as "nan", and which texts count as empty.

#include <gtest/gtest.h>

#include "modules/credit_sheet.h"
#include "temp_folder.h"
#include "xlsx/table_writer.h"

namespace pellum::modules::credit_process {
namespace {

TEST(CreditSheetEmptiness, EmptyAndNanInAnyCaseAreEmpty) {
    const struct {
        const char* text;
        bool empty;
    } cases[] = {{"", true},       {"nan", true},   {"NaN", true},  {"NAN", true}, {" nan ", true},
                 {"  ", true},     {"Maret", false}, {"2025", false}, {"nano", false}, {"0", false}};
    for (const auto& c : cases) EXPECT_EQ(is_empty_cell(c.text), c.empty) << '"' << c.text << '"';
}

TEST(CreditSheetCells, ReadsCellsByNameWithNanForEmptyOnesAndNamesAMissingColumn) {
    test::TempFolder folder;
    xlsx::Table table;
    table.columns = {"NomorFaktur", "MasaAsal", "Aksi"};
    table.rows = {{"0400250001", "", "Tidak"}, {" 0012 ", "Maret", ""}};
    xlsx::write_table(table, folder.path() / "kredit.xlsx");

    const auto sheet = CreditSheet::read(folder.path() / "kredit.xlsx");
    ASSERT_EQ(sheet.total_data(), 2);
    EXPECT_EQ(sheet.cell(0, "NomorFaktur"), "0400250001");
    EXPECT_EQ(sheet.cell(0, "MasaAsal"), "nan");
    EXPECT_EQ(sheet.cell(1, "NomorFaktur"), " 0012 ");  // as read: each mission trims where it must
    EXPECT_EQ(sheet.cell(1, "Aksi"), "nan");
    try {
        sheet.cell(0, "TahunTujuan");
        ADD_FAILURE() << "a missing column must raise";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Kolom 'TahunTujuan' tidak ada di file Excel");
    }
}

}  // namespace
}  // namespace pellum::modules::credit_process
