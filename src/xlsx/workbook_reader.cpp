/*
 * Finds a workbook's first sheet and returns it as a table of text. Each entry point feeds the
 * next: a path becomes bytes, the bytes become a package of parts, and the package yields the
 * table. Inside the package, relationships lead to the workbook part, whose first sheet entry
 * carries an id that the workbook's own relationships turn into a part name. Shared strings and
 * formats are loaded before the sheet is streamed, because its cells are read against them.
 */
#include "xlsx/workbook_reader.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>

#include <pugixml.hpp>

#include "xlsx/cell_formats.h"
#include "xlsx/ooxml_xml.h"
#include "xlsx/package_relationships.h"
#include "xlsx/read_error.h"
#include "xlsx/sheet_cells.h"
#include "xlsx/string_item.h"
#include "xlsx/xml_stream.h"
#include "xlsx/zip_package.h"

namespace pellum::xlsx {

namespace {

namespace fs = std::filesystem;

void check_signature(const std::string& bytes) {
    if (bytes.rfind("PK", 0) == 0) return;
    // These bytes open the compound file container, which holds both old .xls files and
    // password-protected .xlsx files, so one message covers both.
    if (bytes.rfind("\xD0\xCF\x11\xE0", 0) == 0) {
        throw ReadError(
            "File ini berformat Excel lama (.xls) atau dilindungi kata sandi; buka di Excel lalu simpan ulang "
            "sebagai .xlsx tanpa kata sandi.");
    }
    throw ReadError("Bukan file Excel .xlsx.");
}

// The first match wins. The pointer leads into `rels`, so the vector must outlive it; null when
// nothing matches.
const Relationship* find_by_type(const std::vector<Relationship>& rels, std::string_view kind) {
    for (const auto& rel : rels) {
        if (has_type(rel, kind)) return &rel;
    }
    return nullptr;
}

std::string workbook_part_of(const PackageParts& package) {
    const auto rels = read_relationships(package, "");
    if (const Relationship* office = find_by_type(rels, "officeDocument")) return office->target;
    return "xl/workbook.xml";
}

// Every <si> of the <sst>, in order.
class SharedStringsHandler final : public XmlHandler {
public:
    // Depth 1 is the root, depth 2 an item, and anything deeper belongs to the item's collector.
    void start(const char* name, const char**) override {
        ++depth_;
        const std::string_view local = local_name(name);
        if (depth_ == 1) {
            in_table_ = local == "sst";
        } else if (depth_ == 2) {
            in_item_ = in_table_ && local == "si";
        } else if (in_item_) {
            item_.start(local);
        }
    }
    void end() override {
        // `depth_` still counts the closing element here, as it drops only at the end. An item
        // without text still adds an empty string: cells refer to strings by position, so skipping
        // one would shift all later ones.
        if (depth_ == 2) {
            if (in_item_) strings.push_back(item_.take());
            in_item_ = false;
        } else if (depth_ > 2 && in_item_) {
            item_.end();
        }
        --depth_;
    }
    void text(std::string_view piece) override {
        if (in_item_ && depth_ > 2) item_.text(piece);
    }

    std::vector<std::string> strings;

private:
    int depth_ = 0;
    bool in_table_ = false;
    bool in_item_ = false;
    StringItemText item_;
};

// A missing part gives an empty list, as the result of stream_xml is not consulted.
std::vector<std::string> read_shared_strings(const PackageParts& package, const std::string& part) {
    SharedStringsHandler handler;
    stream_xml(package, part, handler);
    return std::move(handler.strings);
}

CellFormats read_formats(const PackageParts& package, const std::string& part) {
    const auto xml = package.read(part);
    return xml ? CellFormats::from_styles_xml(*xml, part) : CellFormats();
}

// Anything else, a missing attribute's empty value included, counts as false.
bool is_true(std::string_view value) { return value == "1" || value == "true"; }

// Cell text the table may hold. A cell that shows a shared string costs a few
// packed bytes however long the string is, so text is held in proportion to the
// file, as its parts' unpacked sizes are: a real workbook gives far less text
// per packed byte, and one of up to 64 MB of text reads however well it packs.
constexpr std::uint64_t kFreeTextBytes = 64ull << 20;
constexpr std::uint64_t kTextPerPackedByte = 200;
constexpr std::uint64_t kMaxTextBytes = 1ull << 30;

// For example, 100,000 packed bytes give 20,000,000, which is raised to the 64 MiB floor;
// 1,000,000 give 200,000,000; 10,000,000 would give 2,000,000,000 and are cut to 1 GiB. An unknown
// packed size counts as 0 and gets the floor.
std::uint64_t text_budget(const PackageParts& package) {
    const std::uint64_t packed = package.packed_size().value_or(0);
    return std::min(kMaxTextBytes, std::max(kFreeTextBytes, packed * kTextPerPackedByte));
}

}  // namespace

Table read_first_sheet_of_package(const PackageParts& package) {
    const std::string workbook_part = workbook_part_of(package);
    const auto workbook_xml = package.read(workbook_part);
    if (!workbook_xml) throw ReadError("Bukan file Excel .xlsx (bagian workbook tidak ada).");
    pugi::xml_document workbook;
    parse_part(workbook, *workbook_xml, workbook_part);
    const pugi::xml_node root = child(workbook, "workbook");
    const bool date1904 = is_true(attribute(child(root, "workbookPr"), "date1904").value());
    const pugi::xml_node first_sheet = child(child(root, "sheets"), "sheet");
    if (!first_sheet) throw ReadError("Workbook tidak berisi lembar kerja.");
    // A view into `workbook`, which must stay alive until the id has been matched below.
    const std::string_view sheet_id = attribute(first_sheet, "id", true).value();

    const auto rels = read_relationships(package, workbook_part);
    std::optional<std::string> sheet_part;
    for (const auto& rel : rels) {
        // With a repeated id the last relationship stands, as the loop does not stop at a match.
        if (rel.id == sheet_id) sheet_part = rel.target;
    }
    if (!sheet_part) throw ReadError("Workbook rusak: lembar kerja pertama tidak ditemukan.");
    const Relationship* strings_rel = find_by_type(rels, "sharedStrings");
    const Relationship* styles_rel = find_by_type(rels, "styles");

    // Kept in a named local because the context holds only references and cells may point at these
    // strings until their text is copied into the table.
    const std::vector<std::string> shared =
        strings_rel ? read_shared_strings(package, strings_rel->target) : std::vector<std::string>();
    const CellFormats formats = styles_rel ? read_formats(package, styles_rel->target) : CellFormats();

    auto table = read_sheet_table(package, *sheet_part, SheetContext{shared, formats, date1904, text_budget(package)});
    if (!table) throw ReadError("Workbook rusak: bagian " + *sheet_part + " tidak ada.");
    return std::move(*table);
}

Table read_first_sheet_of_bytes(std::string bytes) {
    // Checked before unpacking, so that an old or protected file gets its own message.
    check_signature(bytes);
    return read_first_sheet_of_package(ZipPackage(std::move(bytes)));
}

Table read_first_sheet(const fs::path& file) {
    std::error_code ec;
    // With `ec` a failing query does not throw a filesystem error; it returns false, so a path
    // that cannot be examined is also reported as not found.
    if (!fs::exists(file, ec)) throw ReadError("File tidak ditemukan: " + file.string());
    // Needs its own test, since on some platforms a directory can be opened as a stream and would
    // pass the check below.
    if (fs::is_directory(file, ec)) throw ReadError("Bukan file Excel .xlsx: " + file.string() + " adalah folder.");
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw ReadError("File tidak bisa dibuka (mungkin sedang dibuka program lain atau tanpa izin baca): " +
                        file.string());
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw ReadError("File tidak bisa dibaca sampai selesai: " + file.string());
    return read_first_sheet_of_bytes(std::move(bytes));
}

}  // namespace pellum::xlsx
