#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "read_back.h"
#include "temp_folder.h"
#include "xlsx/table_writer.h"
#include "xlsx/workbook.h"
#include "xlsx/workbook_reader.h"
#include "xlsx/write_error.h"

namespace pellum::xlsx {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::size_t entries_in(const fs::path& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// Two sheets with texts, numbers, styles, a styled empty cell and column widths.
Workbook styled_book() {
    Workbook book;
    Sheet& first = book.add_sheet("Data Kredit");
    first.set_text(0, 0, "Header");
    first.set_text(1, 0, "2025");
    first.set_text(1, 1, "0012345");
    first.set_number(1, 2, 1500000.5);
    first.set_number(1, 3, 2026);
    CellStyle header;
    header.fill_rgb = 0x0F2B5C;
    header.font_name = "Calibri";
    header.font_size = 11;
    header.bold = true;
    header.font_rgb = 0xFFFFFF;
    header.horizontal = HorizontalAlign::center;
    header.vertical = VerticalAlign::center;
    first.set_style(0, 0, header);
    CellStyle text;
    text.number_format = "@";
    first.set_style(4, 4, text);  // no value: written empty with the format
    CellStyle boxed;
    boxed.thin_border = true;
    boxed.vertical = VerticalAlign::top;
    boxed.font_rgb = 0x000000;
    first.set_style(1, 0, boxed);
    first.set_column_width(0, 22);
    first.set_column_width(5, 24);
    book.add_sheet("Kedua").set_text(0, 0, "B");
    return book;
}

TEST(WorkbookWriter, WritesSheetsValuesAndStylesThatOpenpyxlReadsBack) {
    test::TempFolder dir;
    const fs::path file = dir / "book.xlsx";
    styled_book().save(file);

    const json sheets = test::read_back_with_openpyxl(file);
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0]["title"], "Data Kredit");
    EXPECT_EQ(sheets[1]["title"], "Kedua");
    const json& cells = sheets[0]["cells"];
    EXPECT_EQ(cells["A2"]["value"], "2025");
    EXPECT_EQ(cells["A2"]["type"], "s");
    EXPECT_EQ(cells["B2"]["value"], "0012345");
    EXPECT_EQ(cells["C2"]["value"], 1500000.5);
    EXPECT_EQ(cells["C2"]["type"], "n");
    EXPECT_EQ(cells["D2"]["value"], 2026);

    const json& a1 = cells["A1"];
    EXPECT_EQ(a1["fill"], "solid");
    EXPECT_EQ(a1["fill_fg"], "FF0F2B5C");
    EXPECT_EQ(a1["fill_bg"], "FF0F2B5C");
    EXPECT_EQ(a1["font"], "Calibri");
    EXPECT_EQ(a1["size"], 11);
    EXPECT_TRUE(a1["bold"]);
    EXPECT_EQ(a1["font_colour"], "FFFFFFFF");
    EXPECT_EQ(a1["horizontal"], "center");
    EXPECT_EQ(a1["vertical"], "center");
    EXPECT_TRUE(a1["border"].is_null());

    EXPECT_EQ(cells["A2"]["border"], "thin");
    EXPECT_EQ(cells["A2"]["vertical"], "top");
    EXPECT_EQ(cells["A2"]["font_colour"], "FF000000");
    EXPECT_EQ(cells["A2"]["number_format"], "General");
    EXPECT_TRUE(cells["B2"]["fill"].is_null());
    EXPECT_FALSE(cells["B2"]["bold"]);

    EXPECT_TRUE(cells["E5"]["value"].is_null());
    EXPECT_EQ(cells["E5"]["number_format"], "@");

    const json& widths = sheets[0]["widths"];
    ASSERT_TRUE(widths.contains("A"));
    EXPECT_NEAR(widths["A"].get<double>(), 22, 1.0);
    EXPECT_NEAR(widths["F"].get<double>(), 24, 1.0);
    EXPECT_FALSE(widths.contains("B"));
}

TEST(WorkbookWriter, ReplacesAnExistingFileWhole) {
    test::TempFolder dir;
    const fs::path file = dir / "t.xlsx";
    test::write_file(file, std::string(100000, 'x'));
    Workbook book;
    book.add_sheet("S").set_text(0, 0, "baru");
    book.save(file);
    EXPECT_EQ(test::read_back_with_openpyxl(file)[0]["cells"]["A1"]["value"], "baru");
    EXPECT_EQ(entries_in(dir.path()), 1u);
}

TEST(WorkbookWriter, KeepModeNeverReplacesAndLeavesNoPartialFile) {
    test::TempFolder dir;
    const fs::path file = dir / "t.xlsx";
    test::write_file(file, "milik pengguna");
    Workbook book;
    book.add_sheet("S").set_text(0, 0, "baru");
    try {
        book.save(file, Existing::keep);
        FAIL() << "saved over an existing file";
    } catch (const WriteError& e) {
        EXPECT_EQ(e.code(), std::errc::file_exists);
    }
    EXPECT_EQ(test::read_file(file), "milik pengguna");
    EXPECT_EQ(entries_in(dir.path()), 1u);
}

struct FailingSave {
    const char* what;
    void (*fill)(Workbook&);
};

TEST(WorkbookWriter, FailuresAreErrorsAndLeaveNothingBehind) {
    const FailingSave cases[] = {
        {"invalid sheet title", [](Workbook& b) { b.add_sheet("a/b"); }},
        {"title too long", [](Workbook& b) { b.add_sheet(std::string(40, 'x')); }},
        {"duplicate title", [](Workbook& b) { b.add_sheet("S"); b.add_sheet("s"); }},
        {"text longer than a cell holds", [](Workbook& b) { b.add_sheet("S").set_text(0, 0, std::string(40000, 'x')); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolder dir;
        Workbook book;
        c.fill(book);
        EXPECT_THROW(book.save(dir / "t.xlsx"), WriteError);
        EXPECT_EQ(entries_in(dir.path()), 0u);
    }
}

TEST(WorkbookWriter, AFolderThatDoesNotExistFailsAtCloseWithTheWritersMessage) {
    test::TempFolder dir;
    Workbook book;
    book.add_sheet("S").set_text(0, 0, "x");
    try {
        book.save(dir / "missing" / "t.xlsx");
        FAIL() << "reported success";
    } catch (const WriteError& e) {
        EXPECT_NE(std::string(e.what()).find("xlsx"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST(WorkbookWriter, RefusesNumbersNoSpreadsheetStores) {
    Sheet sheet("S");
    EXPECT_THROW(sheet.set_number(0, 0, std::numeric_limits<double>::quiet_NaN()), std::invalid_argument);
    EXPECT_THROW(sheet.set_number(0, 0, std::numeric_limits<double>::infinity()), std::invalid_argument);
    EXPECT_THROW(sheet.set_text(1048576, 0, "x"), WriteError);
}

TEST(WorkbookWriter, TextsInlineInRowsReadTheSameAsSharedOnes) {
    const std::vector<std::string> tricky = {"  blanks around  ", "a & b < c > \"d\" 'e'", "two\nlines",
                                             "tab\there", "Rp 1.500 \u2014 \u00f1 \u65e5\u672c", "\x01\x1f control",
                                             "_x0041_ looks escaped", std::string(32767, 'x'), "0012345", "=1+1"};
    Workbook texts;
    Sheet& sheet = texts.add_sheet("Teks");
    for (std::size_t r = 0; r < tricky.size(); ++r) {
        sheet.set_text(static_cast<Row>(r), 0, tricky[r]);
        sheet.set_text(static_cast<Row>(r), 2, tricky[r]);  // twice: one shared string, or inline twice
        sheet.set_number(static_cast<Row>(r), 3, static_cast<double>(r) + 0.25);
    }
    const std::pair<const char*, Workbook> books[] = {{"styled", styled_book()}, {"texts", texts}};
    for (const auto& [name, book] : books) {
        SCOPED_TRACE(name);
        test::TempFolder dir;
        book.save(dir / "shared.xlsx", Existing::replace, TextStorage::shared);
        book.save(dir / "inline.xlsx", Existing::replace, TextStorage::inline_rows);
        const json shared = test::read_back_with_openpyxl(dir / "shared.xlsx");
        ASSERT_FALSE(shared[0]["cells"].empty());
        EXPECT_EQ(test::read_back_with_openpyxl(dir / "inline.xlsx"), shared);
        EXPECT_EQ(read_first_sheet(dir / "inline.xlsx").rows, read_first_sheet(dir / "shared.xlsx").rows);
    }
}

TEST(TableWriter, WritesEveryCellAsTextUnderTheHeader) {
    test::TempFolder dir;
    Table table{{"NomorFaktur", "Masa", "Nilai"}, {{"0100260000001", "Januari", "1500"}, {"02", ""}}};
    write_table(table, dir / "t.xlsx");
    const json sheet = test::read_back_with_openpyxl(dir / "t.xlsx")[0];
    EXPECT_EQ(sheet["title"], "Sheet1");
    EXPECT_EQ(sheet["cells"]["A1"]["value"], "NomorFaktur");
    EXPECT_EQ(sheet["cells"]["A2"]["value"], "0100260000001");
    EXPECT_EQ(sheet["cells"]["C2"]["value"], "1500");
    EXPECT_EQ(sheet["cells"]["C2"]["type"], "s");
    EXPECT_EQ(sheet["cells"]["A3"]["value"], "02");
    EXPECT_TRUE(sheet["cells"]["B3"]["value"].is_null());
    EXPECT_EQ(sheet["max_row"], 3);
}

}  // namespace
}  // namespace pellum::xlsx
