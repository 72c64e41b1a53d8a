#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "temp_folder.h"
#include "xlsx/cell_formats.h"
#include "xlsx/read_error.h"
#include "xlsx/workbook_reader.h"
#include "xlsx_fixture.h"

namespace pellum::xlsx {
namespace {

namespace fs = std::filesystem;
using Grid = std::vector<std::vector<std::string>>;
using test::Part;
using test::SheetFixture;

// The data rows as full-width rows, so that expectations need not know how the
// table stores empty cells at the end of a row.
Grid grid_of(const Table& t) {
    Grid g;
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
        std::vector<std::string> row;
        // The cell is asked for under every column, also past the end of a short row, where an
        // empty text is expected: {"1"} under three columns becomes {"1", "", ""}.
        for (std::size_t c = 0; c < t.columns.size(); ++c) row.emplace_back(t.cell(r, c));
        g.push_back(std::move(row));
    }
    return g;
}

Table read_fixture(const SheetFixture& sheet) { return read_first_sheet_of_bytes(test::zip_of(test::workbook_parts(sheet))); }

// The text goes into the XML as it is, so a caller has to escape & and < itself. xml:space marks
// blanks at the ends as part of the text.
std::string inline_cell(const std::string& ref, const std::string& text) {
    return "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" + text + "</t></is></c>";
}
// style is the zero-based position of an xf in the fixture's cell_xfs. Left empty, the cell gets
// no s attribute.
std::string number_cell(const std::string& ref, const std::string& v, const std::string& style = "") {
    return "<c r=\"" + ref + "\"" + (style.empty() ? "" : " s=\"" + style + "\"") + "><v>" + v + "</v></c>";
}
std::string header_ab() { return "<row r=\"1\">" + inline_cell("A1", "A") + inline_cell("B1", "B") + "</row>"; }

// The fixture and what it should read as. rows leaves out the header and has every row as wide as
// columns, the form that grid_of gives.
struct Case {
    const char* name;
    SheetFixture sheet;
    std::vector<std::string> columns;
    Grid rows;
};

TEST(WorkbookReader, ReadsCellsAsText) {
    const std::string date_styles = "<xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/><xf numFmtId=\"165\"/>"
                                    "<xf numFmtId=\"49\"/><xf numFmtId=\"166\"/>";
    const std::string date_formats = "<numFmt numFmtId=\"164\" formatCode=\"dd/mm/yyyy\\ hh:mm\"/>"
                                     "<numFmt numFmtId=\"165\" formatCode=\"h:mm;@\"/>"
                                     "<numFmt numFmtId=\"166\" formatCode=\"[Red]&quot;d&quot;#,##0.00\"/>";
    const Case cases[] = {
        {"shared, rich-text and phonetic strings",
         {.sheet_data = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c></row>"
                        "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>2</v></c><c r=\"B2\" t=\"s\"><v> 3 </v></c></row>",
          .shared_strings = "<si><t>NomorFaktur</t></si><si><t>Masa</t></si>"
                            "<si><r><rPr><b/></rPr><t>0100</t></r><r><t xml:space=\"preserve\">26 A</t></r></si>"
                            "<si><t>Ju</t><rPh sb=\"0\" eb=\"1\"><t>ジュ</t></rPh><r><t>ni</t></r></si>"},
         {"NomorFaktur", "Masa"},
         {{"010026 A", "Juni"}}},
        {"inline strings, whitespace kept, escapes undone",
         {.sheet_data = header_ab() + "<row r=\"2\">" + inline_cell("A2", "  ") + inline_cell("B2", "a_x000D_b_x005F_x0041_") +
                        "</row><row r=\"3\"><c r=\"A3\" t=\"inlineStr\"><is><r><t>x</t></r><r><t>y</t></r></is></c></row>"},
         {"A", "B"},
         {{"  ", "a\rb_x0041_"}, {"xy", ""}}},
        {"numbers as their shortest exact text",
         {.sheet_data = header_ab() + "<row r=\"2\">" + number_cell("A2", "2024") + number_cell("B2", "2024.0") + "</row>" +
                        "<row r=\"3\">" + number_cell("A3", "1.5E-3") + number_cell("B3", "0.1") + "</row>" +
                        "<row r=\"4\">" + number_cell("A4", "-0") + number_cell("B4", "1E+20") + "</row>" +
                        "<row r=\"5\">" + number_cell("A5", "123456789012") + number_cell("B5", " -7.25 ") + "</row>" +
                        "<row r=\"6\">" + number_cell("A6", "abc") + "</row>"},
         {"A", "B"},
         {{"2024", "2024"}, {"0.0015", "0.1"}, {"0", "1e+20"}, {"123456789012", "-7.25"}, {"abc", ""}}},
        {"booleans, errors and formula results",
         {.sheet_data = header_ab() + "<row r=\"2\"><c r=\"A2\" t=\"b\"><v>1</v></c><c r=\"B2\" t=\"b\"><v>0</v></c></row>" +
                        "<row r=\"3\"><c r=\"A3\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c>"
                        "<c r=\"B3\" t=\"str\"><f>A1&amp;\"x\"</f><v>Ax</v></c></row>" +
                        "<row r=\"4\"><c r=\"A4\"><f>1+1</f><v>2</v></c><c r=\"B4\"><f>NOW()</f></c></row>"},
         {"A", "B"},
         {{"TRUE", "FALSE"}, {"#DIV/0!", "Ax"}, {"2", ""}}},
        {"dates and times by number format",
         {.sheet_data = header_ab() + "<row r=\"2\">" + number_cell("A2", "45296", "1") + number_cell("B2", "45296.75", "2") +
                        "</row><row r=\"3\">" + number_cell("A3", "0.5", "3") + number_cell("B3", "45296", "4") + "</row>" +
                        "<row r=\"4\">" + number_cell("A4", "45296", "5") + number_cell("B4", "59", "1") + "</row>" +
                        "<row r=\"5\">" + number_cell("A5", "-3", "1") + number_cell("B5", "61", "1") + "</row>",
          .cell_xfs = date_styles,
          .number_formats = date_formats},
         {"A", "B"},
         {{"2024-01-05", "2024-01-05 18:00:00"}, {"12:00:00", "45296"}, {"45296", "1900-02-28"}, {"-3", "1900-03-01"}}},
        {"the 1904 date system",
         {.sheet_data = header_ab() + "<row r=\"2\">" + number_cell("A2", "0", "1") + number_cell("B2", "43834", "1") + "</row>",
          .cell_xfs = "<xf numFmtId=\"0\"/><xf numFmtId=\"14\"/>",
          .workbook_properties = "date1904=\"1\""},
         {"A", "B"},
         {{"1904-01-01", "2024-01-05"}}},
        {"sparse rows, blank rows inside, formatted blank rows at the end",
         {.sheet_data = header_ab() + "<row r=\"3\">" + inline_cell("B3", "b3") + "</row>" +
                        "<row r=\"5\"><c r=\"A5\" s=\"1\"/>" + inline_cell("A5", "a5") + "</row>" +
                        "<row r=\"6\"><c r=\"A6\" s=\"1\"/><c r=\"B6\" s=\"1\"/></row>"
                        "<row r=\"7\"><c r=\"A7\" s=\"1\"/><c r=\"G7\" s=\"1\"/></row>"
                        "<row r=\"100\" ht=\"20\" customHeight=\"1\"><c r=\"F100\" s=\"1\"/></row>",
          .cell_xfs = "<xf numFmtId=\"0\"/><xf numFmtId=\"49\"/>"},
         {"A", "B"},
         {{"", ""}, {"", "b3"}, {"", ""}, {"a5", ""}}},
        {"rows and cells without references",
         {.sheet_data = "<row><c t=\"inlineStr\"><is><t>A</t></is></c><c t=\"inlineStr\"><is><t>B</t></is></c></row>"
                        "<row><c><v>1</v></c><c><v>2</v></c></row>"},
         {"A", "B"},
         {{"1", "2"}}},
        {"unnamed and repeated column names, leading blank rows, cells past the header",
         {.sheet_data = "<row r=\"2\">" + inline_cell("B2", "X") + inline_cell("C2", "X") + inline_cell("D2", "X.1") + "</row>" +
                        "<row r=\"3\">" + number_cell("A3", "1") + number_cell("F3", "6") + "</row>"},
         {"Unnamed: 0", "X", "X.2", "X.1", "Unnamed: 4", "Unnamed: 5"},
         {{"1", "", "", "", "", "6"}}},
        {"cells and rows out of order, a cell stored twice: the later one stands",
         {.sheet_data = "<row r=\"3\">" + number_cell("B3", "6") + number_cell("A3", "5") + "</row>" + header_ab() +
                        "<row r=\"2\">" + number_cell("A2", "1") + number_cell("A2", "2") + "</row>"},
         {"A", "B"},
         {{"2", ""}, {"5", "6"}}},
        {"shared strings out of order",
         {.sheet_data = "<row r=\"2\"><c r=\"B2\" t=\"s\"><v>1</v></c></row>"
                        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>0</v></c></row>",
          .shared_strings = "<si><t>K</t></si><si><t>v</t></si>"},
         {"K", "K.1"},
         {{"", "v"}}},
        {"a row above the one that came first",
         {.sheet_data = "<row r=\"2\">" + number_cell("A2", "1") + number_cell("C2", "3") + "</row>" + header_ab()},
         {"A", "B", "Unnamed: 2"},
         {{"1", "", "3"}}},
        {"an empty sheet", {.sheet_data = ""}, {}, {}},
        {"a header alone", {.sheet_data = header_ab()}, {"A", "B"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Table t = read_fixture(c.sheet);
        EXPECT_EQ(t.columns, c.columns);
        EXPECT_EQ(grid_of(t), c.rows);
    }
}

TEST(CellFormats, TellDatesAndTimesFromNumbersByTheirFormatCode) {
    // Text in quotes and a colour such as [Red] do not count, but the [h] of elapsed hours does. m
    // is a month unless it stands with hours or seconds, and a code with both a date and a time is
    // a date. The first section alone decides, so 0;[Red]dd/mm is a number.
    const std::pair<const char*, NumberKind> cases[] = {
        {"General", NumberKind::number},
        {"#,##0.00", NumberKind::number},
        {"0.00E+00", NumberKind::number},
        {"@", NumberKind::number},
        {"\"Rp\" #,##0", NumberKind::number},
        {"[Red]\"d\"#,##0.00", NumberKind::number},
        {"dd/mm/yyyy", NumberKind::date},
        {"MM/DD/YY", NumberKind::date},
        {"[$-421]DD MMMM YYYY", NumberKind::date},
        {"mmm-yy", NumberKind::date},
        {"d/m/yyyy h:mm", NumberKind::date},
        {"h:mm AM/PM", NumberKind::time},
        {"HH:MM:SS", NumberKind::time},
        {"[h]:mm:ss", NumberKind::time},
        {"mm:ss.0", NumberKind::time},
        {"0;[Red]dd/mm", NumberKind::number},
    };
    for (const auto& [code, kind] : cases) EXPECT_EQ(kind_of_format_code(code), kind) << code;
}

TEST(WorkbookReader, EmptyCellsReadAsNanWhereTheCallerAsks) {
    // Row 2 stores no A2, so data row 0 begins with an empty cell.
    const Table t = read_fixture({.sheet_data = header_ab() + "<row r=\"2\">" + inline_cell("B2", "x") + "</row>"});
    EXPECT_EQ(t.cell_or(0, 0, kEmptyCellText), "nan");
    EXPECT_EQ(t.cell_or(0, 1, kEmptyCellText), "x");
    // Row 5 and column 9 lie outside this table. The fallback has to cover them too, without an
    // error.
    EXPECT_EQ(t.cell_or(5, 9, kEmptyCellText), "nan");
    EXPECT_EQ(t.find_column("B"), 1u);
    // Column names are matched with their case, and a name that is not there gives no value
    // instead of an error.
    EXPECT_FALSE(t.find_column("b").has_value());
}

// A package whose first sheet lives in sheet2.xml, referenced by an absolute
// target, with every element and the relationship id under prefixes.
std::vector<Part> prefixed_package(const std::string& sheet_target) {
    const std::string rels = "http://schemas.openxmlformats.org/package/2006/relationships";
    const std::string type = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    // The sheet listed first, Data, has the id rIdB and so lives in sheet2.xml. The order of the
    // relationships, the sheetId and the part names all favour the other sheet, so a reader going
    // by one of those would give Kedua, shared string 1, instead of Pertama, shared string 0.
    return {
        {"_rels/.rels", "<Relationships xmlns=\"" + rels + "\"><Relationship Id=\"R1\" Type=\"" + type +
                            "officeDocument\" Target=\"/xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml",
         std::string("<x:workbook xmlns:x=\"") + test::kMainNs + "\" xmlns:rel=\"" + test::kRelNs +
             "\"><x:sheets><x:sheet name=\"Data\" sheetId=\"7\" rel:id=\"rIdB\"/>"
             "<x:sheet name=\"Other\" sheetId=\"1\" rel:id=\"rIdA\"/></x:sheets></x:workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"" + rels + "\"><Relationship Id=\"rIdA\" Type=\"" + type +
             "worksheet\" Target=\"/xl/worksheets/sheet1.xml\"/><Relationship Id=\"rIdB\" Type=\"" + type +
             "worksheet\" Target=\"" + sheet_target + "\"/><Relationship Id=\"rIdS\" Type=\"" + type +
             "sharedStrings\" Target=\"/xl/sharedStrings.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml", std::string("<x:worksheet xmlns:x=\"") + test::kMainNs +
                                         "\"><x:sheetData><x:row r=\"1\"><x:c r=\"A1\" t=\"s\"><x:v>1</x:v></x:c></x:row>"
                                         "</x:sheetData></x:worksheet>"},
        {"xl/worksheets/sheet2.xml", std::string("<x:worksheet xmlns:x=\"") + test::kMainNs +
                                         "\"><x:sheetData><x:row r=\"1\"><x:c r=\"A1\" t=\"s\"><x:v>0</x:v></x:c></x:row>"
                                         "<x:row r=\"2\"><x:c r=\"A2\"><x:v>7</x:v></x:c></x:row></x:sheetData></x:worksheet>"},
        {"xl/sharedStrings.xml", std::string("<x:sst xmlns:x=\"") + test::kMainNs +
                                     "\"><x:si><x:t>Pertama</x:t></x:si><x:si><x:t>Kedua</x:t></x:si></x:sst>"},
    };
}

TEST(WorkbookReader, FindsTheFirstSheetThroughRelationshipsWhateverItsPartAndPrefixes) {
    // A target with a leading slash counts from the root of the package, the others from xl/, the
    // folder of workbook.xml. The dots in the third have to be resolved before a zip entry can
    // match. All three mean xl/worksheets/sheet2.xml.
    for (const std::string target : {"/xl/worksheets/sheet2.xml", "worksheets/sheet2.xml", "./worksheets/../worksheets/sheet2.xml"}) {
        SCOPED_TRACE(target);
        const Table t = read_first_sheet_of_bytes(test::zip_of(prefixed_package(target)));
        EXPECT_EQ(t.columns, std::vector<std::string>{"Pertama"});
        EXPECT_EQ(grid_of(t), Grid{{"7"}});
    }
}

// A file from an independent writer shows mistakes about the format that the reader and the
// fixtures might share. It needs /usr/bin/python3 with openpyxl installed.
TEST(WorkbookReader, ReadsAWorkbookMadeByOpenpyxl) {
    test::TempFolder dir;
    const fs::path file = dir / "made.xlsx";
    // The row of None values has to come back as a blank row between the other two, and the second
    // sheet must not be read. '0100260000001234' is a string, so it keeps its leading zero.
    const std::string script =
        "import datetime, openpyxl, sys\n"
        "wb = openpyxl.Workbook()\n"
        "ws = wb.active\n"
        "ws.title = 'Faktur'\n"
        "ws.append(['NomorFaktur', 'Tanggal', 'Nilai', 'Lunas', 'Catatan'])\n"
        "ws.append(['0100260000001234', datetime.date(2026, 6, 30), 1500000, True, 'a & <b>'])\n"
        "ws.append([None, None, None, None, None])\n"
        "ws.append(['02', datetime.datetime(2026, 7, 1, 8, 30), 12.5, False, '  '])\n"
        "wb.create_sheet('Lain').append(['bukan', 'ini'])\n"
        "wb.save(sys.argv[1])\n";
    test::write_file(dir / "make.py", script);
    const std::string command = "/usr/bin/python3 '" + (dir / "make.py").string() + "' '" + file.string() + "'";
    // Without the file nothing below can be checked, so a failing script ends the test here.
    ASSERT_EQ(std::system(command.c_str()), 0);

    const Table t = read_first_sheet(file);
    EXPECT_EQ(t.columns, (std::vector<std::string>{"NomorFaktur", "Tanggal", "Nilai", "Lunas", "Catatan"}));
    // The plain date reads as a day alone and the one at 8:30 with its time. The blanks of the
    // last text survive, which tells it from an empty cell.
    EXPECT_EQ(grid_of(t), (Grid{{"0100260000001234", "2026-06-30", "1500000", "TRUE", "a & <b>"},
                                {"", "", "", "", ""},
                                {"02", "2026-07-01 08:30:00", "12.5", "FALSE", "  "}}));
}

// message_part only has to occur somewhere in the error text, so the wording around it can change
// without touching the cases.
struct Damaged {
    const char* name;
    std::string bytes;
    const char* message_part;
};

TEST(WorkbookReader, DamagedOrForeignFilesGiveClearErrors) {
    const std::string good = test::zip_of(test::workbook_parts({.sheet_data = header_ab()}));
    // This and the next helper take the parts by value and so change only their own copy. A name
    // that matches no part leaves the package whole, and its case would then end as read without
    // error.
    auto without = [](std::vector<Part> parts, const std::string& name) {
        std::erase_if(parts, [&](const Part& p) { return p.name == name; });
        return test::zip_of(parts);
    };
    auto replaced = [](std::vector<Part> parts, const std::string& name, const std::string& xml) {
        for (auto& p : parts) {
            if (p.name == name) p.xml = xml;
        }
        return test::zip_of(parts);
    };
    // There are two strings, so 0 and 1 are valid indexes and 2 is the first past the end.
    const auto shared_index = [](const std::string& index) {
        return test::zip_of(test::workbook_parts({.sheet_data = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>" + index + "</v></c></row>",
                                                  .shared_strings = "<si><t>a</t></si><si><t>b</t></si>"}));
    };
    // The sheet limits are tried one step too far: row 1048577 after 1048576, and column XFE after
    // XFD, which is column 16,384. A zip keeps its directory at the end, so the first half of one
    // has lost it. The entity b would grow to eight times a, just 64 letters, so that case is
    // refused for declaring entities at all and not for its size.
    const Damaged cases[] = {
        {"empty file", "", "Bukan file Excel"},
        {"text file", "NomorFaktur;Masa\n", "Bukan file Excel"},
        {"old .xls or password-protected", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(500, '\0'), ".xls"},
        {"truncated zip", good.substr(0, good.size() / 2), "zip"},
        {"zip without a workbook", test::zip_of({{"hello.txt", "hi"}}), "workbook"},
        {"workbook without sheets", replaced(test::workbook_parts({}), "xl/workbook.xml", "<workbook><sheets/></workbook>"),
         "lembar kerja"},
        {"sheet part missing", without(test::workbook_parts({.sheet_data = header_ab()}), "xl/worksheets/sheet1.xml"),
         "sheet1.xml"},
        {"sheet XML broken", replaced(test::workbook_parts({}), "xl/worksheets/sheet1.xml", "<worksheet><sheetData><row>"),
         "sheet1.xml"},
        {"sheet declaring entities, which would only grow its text",
         replaced(test::workbook_parts({}), "xl/worksheets/sheet1.xml",
                  "<!DOCTYPE worksheet [<!ENTITY a \"aaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
                  "<worksheet><sheetData><row><c t=\"inlineStr\"><is><t>&b;</t></is></c></row></sheetData></worksheet>"),
         "isi xl/worksheets/sheet1.xml tidak terbaca (entitas tidak diizinkan)"},
        {"shared string out of range", shared_index("5"), "teks bersama nomor \"5\" tidak ada"},
        {"shared string just past the last", shared_index("2"), "teks bersama nomor \"2\" tidak ada"},
        {"row number out of range",
         test::zip_of(test::workbook_parts({.sheet_data = "<row r=\"1048577\"><c><v>1</v></c></row>"})), "baris"},
        {"column beyond XFD", test::zip_of(test::workbook_parts({.sheet_data = "<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>"})),
         "alamat sel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            read_first_sheet_of_bytes(c.bytes);
            // ADD_FAILURE, unlike FAIL, does not leave the test, so the remaining cases still run.
            // An exception of another type is not caught here and fails the test.
            ADD_FAILURE() << "read without error";
        } catch (const ReadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message_part), std::string::npos) << e.what();
        }
    }
}

TEST(WorkbookReader, ZipWhosePartFailsItsChecksumIsDamaged) {
    std::string bytes = test::zip_of(test::workbook_parts({.sheet_data = header_ab() + header_ab()}));
    // The central directory at the end of a zip repeats each name, so it matters that the search
    // gives the first match, the one next to the data.
    const std::size_t at = bytes.find("xl/worksheets/sheet1.xml");  // the local header's name
    ASSERT_NE(at, std::string::npos);
    // The name has 24 characters, so this is 10 bytes past its end. XOR with a value other than
    // zero always changes the byte, after which either the unpacking fails or the checksum no
    // longer fits.
    bytes[at + 24 + 10] ^= 0x55;  // a byte of the compressed data just after the name
    EXPECT_THROW(read_first_sheet_of_bytes(bytes), ReadError);
}

TEST(WorkbookReader, FileLevelErrorsNameTheFile) {
    test::TempFolder dir;
    try {
        read_first_sheet(dir / "tidak-ada.xlsx");
        FAIL();
    } catch (const ReadError& e) {
        // The text has to tell both what is wrong and which file it concerns.
        EXPECT_NE(std::string(e.what()).find("tidak ditemukan"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("tidak-ada.xlsx"), std::string::npos);
    }
    // A folder exists but cannot be read as a workbook. It has to give the same error type as a
    // missing file, not a file system exception.
    EXPECT_THROW(read_first_sheet(dir.path()), ReadError);
}

}  // namespace
}  // namespace pellum::xlsx
