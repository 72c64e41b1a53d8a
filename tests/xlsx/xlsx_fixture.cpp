/*
 * Builds .xlsx packages for tests in two steps: workbook_parts turns XML fragments into named
 * parts, and zip_of or write_zip_with_made_part packs such parts with libzip. zip_of returns the
 * archive's bytes by way of a temporary file, while the other function writes to a file the caller
 * names and draws one part from a callback. libzip reads its sources when the archive is closed,
 * so the parts' text and the callback's state have to live until zip_close returns.
 */
#include "xlsx_fixture.h"

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "temp_folder.h"

namespace pellum::test {

// The sources point straight into the caller's strings, because the last argument of
// zip_source_buffer is 0 and libzip neither copies nor frees them. The archive file is complete
// once zip_close succeeds, so it is read back after that and while the temporary folder is still
// in scope.
std::string zip_of(const std::vector<Part>& parts) {
    TempFolder dir;
    const std::string file = (dir / "package.zip").string();
    int error = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) throw std::runtime_error("zip_open failed");
    for (const auto& part : parts) {
        zip_source_t* source = zip_source_buffer(archive, part.xml.data(), part.xml.size(), 0);
        // A successful zip_file_add hands the source over to the archive. On failure it still
        // belongs to this function and is freed before the archive is discarded; freeing a null
        // source does nothing.
        if (!source || zip_file_add(archive, part.name.c_str(), source, ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(source);
            zip_discard(archive);
            throw std::runtime_error("zip_file_add failed");
        }
    }
    if (zip_close(archive) != 0) throw std::runtime_error("zip_close failed");
    return read_file(file);
}

namespace {

// State of one generated part between libzip's reads. The bytes of pending from offset onward are
// still to be delivered, and next is the index of the piece to ask for after them.
struct MadePart {
    std::function<std::string(std::uint64_t)> piece;
    std::uint64_t next = 0;
    std::string pending;
    std::size_t offset = 0;
    bool ended = false;
    zip_error_t error{};
};

// Answers libzip's commands for a source without seeking. Opening does not rewind the state, so
// the text is produced once, front to back.
zip_int64_t made_part_source(void* user, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto* part = static_cast<MadePart*>(user);
    switch (command) {
        case ZIP_SOURCE_OPEN:
            return 0;
        case ZIP_SOURCE_READ: {
            // Fetches a piece when the last one is used up. With a 10-byte piece and a length of
            // 4, the reads return 4, 4 and 2 bytes, and the following read asks for the next
            // piece. An empty piece sets ended, which stops further calls and makes the read
            // return 0, libzip's sign for the end of the data.
            while (part->offset == part->pending.size() && !part->ended) {
                part->pending = part->piece(part->next++);
                part->offset = 0;
                part->ended = part->pending.empty();
            }
            const std::size_t n = std::min<std::size_t>(length, part->pending.size() - part->offset);
            std::memcpy(data, part->pending.data() + part->offset, n);
            part->offset += n;
            return static_cast<zip_int64_t>(n);
        }
        case ZIP_SOURCE_CLOSE:
            return 0;
        case ZIP_SOURCE_STAT:
            // No field is marked valid, so the size stays unknown to libzip until it has read the
            // part to its end.
            zip_stat_init(static_cast<zip_stat_t*>(data));
            return sizeof(zip_stat_t);
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&part->error, data, length);
        case ZIP_SOURCE_FREE:
            // Runs when libzip drops its last reference to the source, which ends the life of the
            // MadePart.
            delete part;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            return -1;
    }
}

}  // namespace

void write_zip_with_made_part(const std::string& file, const std::vector<Part>& parts, const std::string& name,
                              std::function<std::string(std::uint64_t n)> piece, int level) {
    int error = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) throw std::runtime_error("zip_open failed");
    // Discarding drops the archive without writing it and releases the sources already added.
    const auto fail = [&](const char* what) {
        zip_discard(archive);
        throw std::runtime_error(what);
    };
    for (const auto& part : parts) {
        // The generated part replaces a fixed one of the same name, so workbook_parts can be
        // passed whole with its sheet1.xml swapped out. The generated part goes in last, whatever
        // place the fixed one had.
        if (part.name == name) continue;
        zip_source_t* source = zip_source_buffer(archive, part.xml.data(), part.xml.size(), 0);
        if (!source || zip_file_add(archive, part.name.c_str(), source, ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(source);
            fail("zip_file_add failed");
        }
    }
    auto* state = new MadePart;  // the source frees it
    state->piece = std::move(piece);
    zip_source_t* made = zip_source_function(archive, made_part_source, state);
    const zip_int64_t index = made ? zip_file_add(archive, name.c_str(), made, ZIP_FL_OVERWRITE) : -1;
    if (index < 0) {
        // Freeing the source also deletes state through ZIP_SOURCE_FREE, so state must not be
        // deleted here as well.
        zip_source_free(made);
        fail("zip_file_add failed");
    }
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, static_cast<zip_uint32_t>(level));
    // Packing happens here: zip_close pulls the pieces through made_part_source, so whatever the
    // callback refers to must still be alive.
    if (zip_close(archive) != 0) throw std::runtime_error("zip_close failed");
}

std::vector<Part> workbook_parts(const SheetFixture& s) {
    const std::string rel_type = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    // Left without its closing tag so that relationships can be appended below. Targets are
    // relative to xl/, and rId1 has to match the r:id of the sheet in workbook.xml.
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
    // The number formats live inside the style sheet, so they are written only when cell_xfs is
    // not empty.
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
