#include "xlsx_fixture.h"

#include <zip.h>

#include <stdexcept>

#include "temp_folder.h"

namespace pellum::test {

std::string zip_of(const std::vector<Part>& parts) {
    TempFolder dir;
    const std::string file = (dir / "package.zip").string();
    int error = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) throw std::runtime_error("zip_open failed");
    for (const auto& part : parts) {
        zip_source_t* source = zip_source_buffer(archive, part.xml.data(), part.xml.size(), 0);
        if (!source || zip_file_add(archive, part.name.c_str(), source, ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(source);
            zip_discard(archive);
            throw std::runtime_error("zip_file_add failed");
        }
    }
    if (zip_close(archive) != 0) throw std::runtime_error("zip_close failed");
    return read_file(file);
}

std::vector<Part> workbook_parts(const SheetFixture& s) {
    const std::string rel_type = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    std::string workbook_rels =
        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">") +
        "<Relationship Id=\"rId1\" Type=\"" + rel_type + "worksheet\" Target=\"worksheets/sheet1.xml\"/>";
    std::vector<Part> parts = {
        {"[Content_Types].xml",
         "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"},
        {"_rels/.rels",
         "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"" + rel_type + "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml",
         std::string("<?xml version=\"1.0\"?><workbook xmlns=\"") + kMainNs + "\" xmlns:r=\"" + kRelNs + "\"><workbookPr " +
             s.workbook_properties + "/><sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/worksheets/sheet1.xml", std::string("<?xml version=\"1.0\"?><worksheet xmlns=\"") + kMainNs +
                                         "\"><sheetData>" + s.sheet_data + "</sheetData></worksheet>"},
    };
    if (!s.shared_strings.empty()) {
        parts.push_back({"xl/sharedStrings.xml",
                         std::string("<?xml version=\"1.0\"?><sst xmlns=\"") + kMainNs + "\">" + s.shared_strings + "</sst>"});
        workbook_rels += "<Relationship Id=\"rId2\" Type=\"" + rel_type + "sharedStrings\" Target=\"sharedStrings.xml\"/>";
    }
    if (!s.cell_xfs.empty()) {
        parts.push_back({"xl/styles.xml", std::string("<?xml version=\"1.0\"?><styleSheet xmlns=\"") + kMainNs +
                                              "\"><numFmts>" + s.number_formats + "</numFmts><cellXfs>" + s.cell_xfs +
                                              "</cellXfs></styleSheet>"});
        workbook_rels += "<Relationship Id=\"rId3\" Type=\"" + rel_type + "styles\" Target=\"styles.xml\"/>";
    }
    parts.push_back({"xl/_rels/workbook.xml.rels", workbook_rels + "</Relationships>"});
    return parts;
}

}  // namespace pellum::test
