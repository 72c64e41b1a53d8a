#include "xlsx/sheet_cells.h"

#include <charconv>

#include <pugixml.hpp>

#include "xlsx/ascii_trim.h"
#include "xlsx/number_text.h"
#include "xlsx/ooxml_xml.h"
#include "xlsx/read_error.h"
#include "xlsx/string_item.h"

namespace pellum::xlsx {

namespace {

constexpr std::uint32_t kMaxRows = 1048576;
constexpr std::uint32_t kMaxColumns = 16384;

[[noreturn]] void damaged(std::string_view part_name, const std::string& what) {
    throw ReadError("Workbook rusak: " + what + " di " + std::string(part_name) + ".");
}

bool parse_index(std::string_view s, std::uint64_t& out) {
    s = ascii_trimmed(s);
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

// The column of a reference such as "AB12", from 0; none when it has no letters.
std::optional<std::uint32_t> column_of(std::string_view ref, std::string_view part_name) {
    std::uint32_t column = 0;
    std::size_t letters = 0;
    for (char c : ref) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c < 'A' || c > 'Z') break;
        if (++letters > 3) damaged(part_name, "alamat sel \"" + std::string(ref) + "\" tidak sah");
        column = column * 26 + static_cast<std::uint32_t>(c - 'A' + 1);
    }
    if (letters == 0) return std::nullopt;
    if (column > kMaxColumns) damaged(part_name, "alamat sel \"" + std::string(ref) + "\" tidak sah");
    return column - 1;
}

std::string value_text(pugi::xml_node c, const SheetContext& context, std::string_view part_name) {
    const std::string_view type = attribute(c, "t").value();
    const pugi::xml_node v = child(c, "v");
    const std::string_view stored = v ? std::string_view(v.text().get()) : std::string_view();
    if (type == "s") {
        if (!v) return {};
        std::uint64_t index = 0;
        if (!parse_index(stored, index) || index >= context.shared_strings.size()) {
            damaged(part_name, "teks bersama nomor \"" + std::string(stored) + "\" tidak ada");
        }
        return context.shared_strings[index];
    }
    if (type == "inlineStr" || (!v && child(c, "is"))) return string_item_text(child(c, "is"));
    if (type == "str" || type == "e" || type == "d") return decode_escapes(stored);
    if (type == "b") {
        const std::string_view b = ascii_trimmed(stored);
        if (b == "1" || b == "true") return "TRUE";
        if (b == "0" || b == "false") return "FALSE";
        return std::string(b);
    }
    if (!v) return {};
    std::uint64_t style = 0;
    const NumberKind kind = parse_index(attribute(c, "s").value(), style) ? context.formats.kind(style)
                                                                            : NumberKind::number;
    if (kind != NumberKind::number) {
        double serial = 0;
        const std::string_view s = ascii_trimmed(stored);
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), serial);
        if (ec == std::errc() && end == s.data() + s.size()) {
            if (auto text = date_text(serial, context.date1904, kind)) return *text;
        }
    }
    return number_text(stored);
}

bool is_element(pugi::xml_node n, std::string_view name) {
    return n.type() == pugi::node_element && local_name(n.name()) == name;
}

}  // namespace

std::vector<CellText> read_sheet_cells(const std::string& xml, std::string_view part_name, const SheetContext& context) {
    pugi::xml_document doc;
    parse_part(doc, xml, part_name);
    const pugi::xml_node data = child(child(doc, "worksheet"), "sheetData");
    std::vector<CellText> cells;
    std::uint64_t next_row = 0;
    for (pugi::xml_node row = data.first_child(); row; row = row.next_sibling()) {
        if (!is_element(row, "row")) continue;
        std::uint64_t row_index = next_row;
        if (const pugi::xml_attribute r = attribute(row, "r")) {
            std::uint64_t number = 0;
            if (!parse_index(r.value(), number) || number == 0 || number > kMaxRows) {
                damaged(part_name, "nomor baris \"" + std::string(r.value()) + "\" tidak sah");
            }
            row_index = number - 1;
        }
        if (row_index >= kMaxRows) damaged(part_name, "baris melebihi batas lembar kerja");
        next_row = row_index + 1;
        std::uint32_t next_column = 0;
        for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
            if (!is_element(c, "c")) continue;
            std::uint32_t column = next_column;
            if (const pugi::xml_attribute r = attribute(c, "r")) {
                if (auto found = column_of(r.value(), part_name)) column = *found;
            }
            if (column >= kMaxColumns) damaged(part_name, "kolom melebihi batas lembar kerja");
            next_column = column + 1;
            std::string text = value_text(c, context, part_name);
            if (!text.empty()) {
                cells.push_back({static_cast<std::uint32_t>(row_index), column, std::move(text)});
            }
        }
    }
    return cells;
}

}  // namespace pellum::xlsx
