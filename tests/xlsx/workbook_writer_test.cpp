/*
 * Tests the two ways of writing a workbook, the styled Workbook and the plain write_table, by
 * reading the saved files back. openpyxl serves as an independent reader, read_first_sheet as a
 * second one, and libzip looks at the archive itself. The plain writer is measured against the
 * styled one: as_styled_workbook builds the same table, and the contents, or the error texts, have
 * to be equal. Saves that should fail run in a temporary folder whose entries are counted
 * afterwards, which would show a partial file.
 */
#include <gtest/gtest.h>

#include <zip.h>

#include <filesystem>
#include <functional>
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

// Counts direct entries, files and folders alike, so a temporary file left by a save shows as one
// too many.
std::size_t entries_in(const fs::path& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// Two sheets with texts, numbers, styles, a styled empty cell and column widths.
Workbook styled_book() {
    // Rows and columns count from 0, so (1, 2) is C2 and (4, 4) is E5. All writes through first
    // come before the second add_sheet, so they do not depend on the reference staying valid after
    // it.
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
    // This cell already has a text, which a style set later must leave in place; the test looks
    // for both in A2.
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
    // Ends the test if a sheet is missing, as the indexes below would then be out of range.
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0]["title"], "Data Kredit");
    EXPECT_EQ(sheets[1]["title"], "Kedua");
    const json& cells = sheets[0]["cells"];
    // Digits set as text have to stay text: as a number, 0012345 would lose its zeros.
    EXPECT_EQ(cells["A2"]["value"], "2025");
    EXPECT_EQ(cells["A2"]["type"], "s");
    EXPECT_EQ(cells["B2"]["value"], "0012345");
    EXPECT_EQ(cells["C2"]["value"], 1500000.5);
    EXPECT_EQ(cells["C2"]["type"], "n");
    EXPECT_EQ(cells["D2"]["value"], 2026);

    const json& a1 = cells["A1"];
    EXPECT_EQ(a1["fill"], "solid");
    // openpyxl gives colours as alpha, red, green and blue, so 0x0F2B5C reads as FF0F2B5C.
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
    // The style of A2 sets no number format and B2 has no style at all, so both must show defaults
    // and nothing from the styles of other cells.
    EXPECT_EQ(cells["A2"]["number_format"], "General");
    EXPECT_TRUE(cells["B2"]["fill"].is_null());
    EXPECT_FALSE(cells["B2"]["bold"]);

    EXPECT_TRUE(cells["E5"]["value"].is_null());
    EXPECT_EQ(cells["E5"]["number_format"], "@");

    const json& widths = sheets[0]["widths"];
    ASSERT_TRUE(widths.contains("A"));
    // A stored width can include the padding of the cell, so 22 may read as slightly more; a
    // difference of up to 1 is accepted. Column B was given no width and must have no entry.
    EXPECT_NEAR(widths["A"].get<double>(), 22, 1.0);
    EXPECT_NEAR(widths["F"].get<double>(), 24, 1.0);
    EXPECT_FALSE(widths.contains("B"));
}

TEST(WorkbookWriter, ReplacesAnExistingFileWhole) {
    test::TempFolder dir;
    const fs::path file = dir / "t.xlsx";
    // Far longer than the new workbook, so writing over it without cutting it off would leave a
    // tail of x in the file.
    test::write_file(file, std::string(100000, 'x'));
    Workbook book;
    book.add_sheet("S").set_text(0, 0, "baru");
    book.save(file);
    EXPECT_EQ(test::read_back_with_openpyxl(file)[0]["cells"]["A1"]["value"], "baru");
    // The workbook alone is left, with no helper file beside it.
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
        // The cause is checked by its error code, which does not depend on the wording of the
        // message.
        EXPECT_EQ(e.code(), std::errc::file_exists);
    }
    EXPECT_EQ(test::read_file(file), "milik pengguna");
    EXPECT_EQ(entries_in(dir.path()), 1u);
}

struct FailingSave {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*fill)(Workbook&);
};

TEST(WorkbookWriter, FailuresAreErrorsAndLeaveNothingBehind) {
    // A sheet title may have up to 31 characters, none of them a slash, and must differ from the
    // others by more than case. A cell holds up to 32,767 characters.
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
        // This stands outside EXPECT_THROW: adding the bad title or text must not throw yet, as
        // the error is expected from save.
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
    // The save must not create the missing folder on its way to failing.
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST(WorkbookWriter, RefusesNumbersNoSpreadsheetStores) {
    Sheet sheet("S");
    // NaN and infinity have no form in a number cell. They are refused at the call, where the
    // wrong value comes from, and not at save.
    EXPECT_THROW(sheet.set_number(0, 0, std::numeric_limits<double>::quiet_NaN()), std::invalid_argument);
    EXPECT_THROW(sheet.set_number(0, 0, std::numeric_limits<double>::infinity()), std::invalid_argument);
    // Rows run from 0 to 1048575, so this is the first one past the end.
    EXPECT_THROW(sheet.set_text(1048576, 0, "x"), WriteError);
}

// The table as the styled writer saves it: what the plain writer must match.
Workbook as_styled_workbook(const Table& table) {
    Workbook book;
    Sheet& sheet = book.add_sheet("Sheet1");
    // The names take row 0, so table row r goes to sheet row r + 1.
    sheet.set_text_row(0, table.columns);
    for (std::size_t r = 0; r < table.rows.size(); ++r) sheet.set_text_row(static_cast<Row>(r + 1), table.rows[r]);
    return book;
}

Table awkward_texts() {
    // Texts that are easily changed on the way: blanks at the ends, markup characters, control
    // characters that XML 1.0 mostly forbids, something that looks like an escape, and look-alikes
    // of formulas and numbers that have to stay text. The 32,767 x are exactly the longest text a
    // cell holds.
    const std::vector<std::string> texts = {
        "  blanks around  ", " lead", "trail ", "\tleading tab", "line\n", "a & b < c > \"d\" 'e' ]]>",
        "two\nlines", "Rp 1.500 \u2014 \u00f1 \u65e5\u672c \U0001F600", "\x01\x1f control", "\r", "\x7f",
        "_x0041_ looks escaped", std::string(32767, 'x'), "0012345", "=1+1", "-", "A1"};
    // The letter takes two bytes in UTF-8, so this text has 65,534 bytes, and a writer that
    // counted bytes against the limit would refuse it.
    std::string widest;
    for (int i = 0; i < 32767; ++i) widest += "\u00e9";  // at the limit in characters, twice that in bytes
    Table table{{"NPWP", " Teks ", "", "Kolom & <4>"}, {}};
    // The third cell is empty between filled ones, so a writer that skips it still has to put the
    // fourth in column D. The rows added after these are short, empty, or filled only at the end.
    for (const auto& text : texts) table.rows.push_back({text, text, "", text});
    table.rows.push_back({widest});
    table.rows.push_back({});
    table.rows.push_back({"", "", "", "only the last"});
    return table;
}

Table two_thousand_rows() {
    Table table{{"NPWP Penjual", "Keterangan", "Nomor Faktur", "Masa"}, {}};
    for (int r = 0; r < 2000; ++r) {
        // A 0 and 15 digits make a text of 16 digits, which a number could not give back. The
        // second column is filled in rows 0, 3, 6 and so on. The last column is never empty, so no
        // row ends in empty cells.
        table.rows.push_back({"0" + std::to_string(100000000000000 + r * 7919), r % 3 ? "" : "Faktur pengganti",
                              "0100" + std::to_string(r), r % 2 ? "Juni" : "Juli"});
    }
    return table;
}

// Opens the archive checking its consistency and unpacks every entry, so that a
// bad checksum or length shows.
void expect_sound_zip(const fs::path& file) {
    int error = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_CHECKCONS | ZIP_RDONLY, &error);
    ASSERT_NE(archive, nullptr) << "libzip error " << error;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_file_t* entry = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        ASSERT_NE(entry, nullptr) << zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
        char buffer[65536];
        zip_int64_t n;
        // The loop only drains the entry. libzip compares the checksum on reaching the end, and a
        // mismatch gives -1 in place of 0.
        while ((n = zip_fread(entry, buffer, sizeof buffer)) > 0) {
        }
        EXPECT_EQ(n, 0) << zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
        zip_fclose(entry);
    }
    zip_discard(archive);
}

TEST(TableWriter, ReadsTheSameAsTheStyledWritersWorkbook) {
    const std::pair<const char*, Table> tables[] = {{"awkward texts", awkward_texts()},
                                                    {"2,000 rows", two_thousand_rows()}};
    for (const auto& [name, table] : tables) {
        SCOPED_TRACE(name);
        test::TempFolder dir;
        write_table(table, dir / "plain.xlsx");
        as_styled_workbook(table).save(dir / "styled.xlsx");
        expect_sound_zip(dir / "plain.xlsx");

        const json styled = test::read_back_with_openpyxl(dir / "styled.xlsx");
        // Two empty results would be equal as well, so there must be cells to compare.
        ASSERT_FALSE(styled[0]["cells"].empty());
        EXPECT_EQ(test::read_back_with_openpyxl(dir / "plain.xlsx"), styled);
        const Table ours = read_first_sheet(dir / "plain.xlsx");
        const Table theirs = read_first_sheet(dir / "styled.xlsx");
        EXPECT_EQ(ours.columns, theirs.columns);
        EXPECT_EQ(ours.rows, theirs.rows);
    }
    test::TempFolder dir;
    const Table table = two_thousand_rows();
    write_table(table, dir / "plain.xlsx");
    // Compared with the table itself, since a fault shared by both writers would not show above.
    // Comparing the stored rows directly works for this table because each of its rows ends in a
    // filled cell.
    EXPECT_EQ(read_first_sheet(dir / "plain.xlsx").rows, table.rows);
}

std::string unpacked_part(const fs::path& file, const char* part_name) {
    int error = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_RDONLY, &error);
    // A missing archive or part gives an empty text, in which the caller's searches then fail.
    if (!archive) return {};
    std::string text;
    if (zip_file_t* entry = zip_fopen(archive, part_name, 0)) {
        char buffer[65536];
        for (zip_int64_t n; (n = zip_fread(entry, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
        zip_fclose(entry);
    }
    zip_discard(archive);
    return text;
}

// Spreadsheet programs drop blanks around a text unless the cell says to keep them;
// the test readers keep them anyway, so the sheet itself is looked at.
TEST(TableWriter, MarksTextsWithBlanksAroundToBeKeptAsWritten) {
    test::TempFolder dir;
    write_table({{" lead"}, {{"trail "}, {"\tx"}, {"x\n"}, {"  both  "}, {"in side"}}}, dir / "t.xlsx");
    const std::string sheet = unpacked_part(dir / "t.xlsx", "xl/worksheets/sheet1.xml");
    // The first of these is the column name, which needs the mark just as the cells do.
    for (const char* text : {" lead", "trail ", "\tx", "x\n", "  both  "}) {
        EXPECT_NE(sheet.find(std::string("<t xml:space=\"preserve\">") + text + "</t>"), std::string::npos) << text;
    }
    // A blank inside a text is not at risk, so the plain element is expected.
    EXPECT_NE(sheet.find("<t>in side</t>"), std::string::npos);
}

TEST(TableWriter, KeepsATextWithANulCharacterWhole) {
    test::TempFolder dir;
    // The length 3 is given because the literal alone would end at the NUL. XML cannot hold that
    // character directly, so it has to be written in some other form and restored on reading.
    const Table table{{"Teks"}, {{std::string("a\0b", 3)}}};
    write_table(table, dir / "t.xlsx");
    EXPECT_EQ(read_first_sheet(dir / "t.xlsx").rows, table.rows);
}

struct FailingTable {
    const char* what;
    Table table;
    const char* folder;  // where the file goes, inside the test's folder
};

// Gives the text of a WriteError, or "no failure" when write returns. Other exceptions pass
// through and fail the test.
std::string failure_text(const std::function<void()>& write) {
    try {
        write();
    } catch (const WriteError& e) {
        return e.what();
    }
    return "no failure";
}

TEST(TableWriter, FailsWithTheStyledWritersTextsAndLeavesNothingBehind) {
    // The first three go one past a limit: 32,768 characters against 32,767, and 16,385 columns
    // against 16,384. The folder "." is the test's own.
    const FailingTable cases[] = {
        {"text longer than a cell holds", {{"A"}, {{"x"}, {std::string(32768, 'x')}}}, "."},
        {"header longer than a cell holds", {{std::string(32768, 'x')}, {}}, "."},
        {"more columns than a sheet holds", {{"A"}, {std::vector<std::string>(16385, "x")}}, "."},
        {"folder that does not exist", {{"A"}, {{"x"}}}, "missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolder dir;
        const fs::path file = dir / c.folder / "t.xlsx";
        const std::string plain = failure_text([&] { write_table(c.table, file); });
        const std::string styled = failure_text([&] { as_styled_workbook(c.table).save(file); });
        EXPECT_EQ(plain, styled);
        // Needed beside the comparison, as two writers that both succeed would give equal texts
        // too.
        EXPECT_NE(plain, "no failure");
        // This also covers the missing folder, which neither writer may create.
        EXPECT_EQ(entries_in(dir.path()), 0u);
    }
}

TEST(TableWriter, WritesEveryCellAsTextUnderTheHeader) {
    test::TempFolder dir;
    // The last row is shorter than the header and has an empty text in B3, which must read as no
    // value. The digits in Nilai have to arrive as text.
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
    // The header and two data rows, with nothing written below them.
    EXPECT_EQ(sheet["max_row"], 3);
}

}  // namespace
}  // namespace pellum::xlsx
