/*
 * Holds the constant XML parts of a package with one worksheet, for a writer that adds them as
 * they stand and then the sheet under kSheetPart. The parts refer to one another by part name and
 * relationship id: the package relationships lead to the workbook, whose sheet entry leads through
 * the workbook relationships to the worksheet. A change to a name or id in one of them must be
 * repeated in the others.
 */
#pragma once
// The fixed parts around a table's one worksheet ("Sheet1", xl/worksheets/sheet1.xml):
// what a spreadsheet program needs to open it, with one default style.
// Internal to xlsx.

#include <string_view>

namespace pellum::xlsx::table_package {

// The same name stands in kContentTypes with a leading slash and in kWorkbookRelationships
// relative to xl/; the three must agree.
inline constexpr const char* kSheetPart = "xl/worksheets/sheet1.xml";

// Both members point at string literals, so copies are cheap and stay valid for the whole run.
struct FixedPart {
    const char* name;
    std::string_view content;
};

// Parts are typed by extension unless an Override names them; without theirs, the workbook, sheet
// and styles would pass as plain XML. There is no entry for shared strings because the sheet
// carries its texts inline.
inline constexpr FixedPart kContentTypes{
    "[Content_Types].xml",
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/xl/workbook.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
    "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
    "<Override PartName=\"/xl/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
    "</Types>"};

// The entry point: a reader finds the workbook through this relationship, whose target counts from
// the package root.
inline constexpr FixedPart kPackageRelationships{
    "_rels/.rels",
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"xl/workbook.xml\"/>"
    "</Relationships>"};

// The r:id "rId1" is looked up in kWorkbookRelationships, not in the package relationships, which
// happen to use the same id.
inline constexpr FixedPart kWorkbook{
    "xl/workbook.xml",
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<bookViews><workbookView/></bookViews>"
    "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets>"
    "</workbook>"};

// Targets are relative to the folder of the workbook part, so "styles.xml" means xl/styles.xml.
inline constexpr FixedPart kWorkbookRelationships{
    "xl/_rels/workbook.xml.rels",
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
    "Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId2\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
    "Target=\"styles.xml\"/>"
    "</Relationships>"};

// Calibri 11, no fill, no border: the workbook writer's default cell.
inline constexpr FixedPart kStyles{
    "xl/styles.xml",
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font></fonts>"
    "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
    "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
    "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
    "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
    "</styleSheet>"};

// A new fixed part has to be listed here to reach the file. The worksheet is absent because its
// content depends on the table.
inline constexpr FixedPart kFixedParts[] = {kContentTypes, kPackageRelationships, kWorkbook,
                                            kWorkbookRelationships, kStyles};

}  // namespace pellum::xlsx::table_package
