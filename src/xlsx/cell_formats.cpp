/*
 * Decides whether a styled number is meant as a date, a time or a plain number. from_styles_xml
 * first collects the kinds of the workbook's own format codes by id, then walks the cell styles in
 * document order and stores one kind for each, trying the custom id before falling back to the
 * built-in formats. A cell's style index is then a position in that vector, which kind() reads
 * with a bounds check.
 */
#include "xlsx/cell_formats.h"

#include <charconv>
#include <map>

#include <pugixml.hpp>

#include "xlsx/ooxml_xml.h"

namespace pellum::xlsx {

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool is_elapsed_time(std::string_view bracketed) {
    if (bracketed.empty()) return false;
    const char first = lower(bracketed.front());
    if (first != 'h' && first != 'm' && first != 's') return false;
    // Each letter must equal the first, so "[hh]" and "[ss]" count, while a colour such as
    // "[Magenta]" starts with m yet is refused.
    for (char c : bracketed) {
        if (lower(c) != first) return false;
    }
    return true;
}

int number_or(const char* text, int fallback) {
    const std::string_view s(text);
    int value = fallback;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Half-read text such as "12x" gives the fallback, not 12.
    return ec == std::errc() && end == s.data() + s.size() ? value : fallback;
}

}  // namespace

NumberKind kind_of_format_code(std::string_view code) {
    bool date = false, month_or_minute = false, time = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == ';') break;  // the first section serves positive numbers, dates among them
        if (c == '"') {
            // Quoted text is skipped whole, or the d in a code like 0 "days" would make a plain
            // number a date.
            const std::size_t close = code.find('"', i + 1);
            if (close == std::string_view::npos) break;
            i = close;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i;  // the next character is shown as it is, or is padding
        } else if (c == '[') {
            const std::size_t close = code.find(']', i + 1);
            if (close == std::string_view::npos) break;
            if (is_elapsed_time(code.substr(i + 1, close - i - 1))) time = true;
            i = close;
        } else {
            switch (lower(c)) {
                case 'y': case 'd': date = true; break;
                case 'm': month_or_minute = true; break;
                case 'h': case 's': time = true; break;
                default: break;
            }
        }
    }
    // An m alone is ambiguous: "mm:ss" also has an s and is a time, "mmm" has nothing beside it
    // and is a date. A y or d wins over h and s, so "yyyy-mm-dd hh:mm" is a date.
    if (date || (month_or_minute && !time)) return NumberKind::date;
    if (time) return NumberKind::time;
    return NumberKind::number;
}

NumberKind kind_of_builtin_format(int id) {
    if ((id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58)) {
        return NumberKind::date;
    }
    if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47)) return NumberKind::time;
    return NumberKind::number;
}

CellFormats CellFormats::from_styles_xml(const std::string& xml, std::string_view part_name) {
    pugi::xml_document doc;
    parse_part(doc, xml, part_name);
    const pugi::xml_node sheet = child(doc, "styleSheet");
    std::map<int, NumberKind> custom;
    for (pugi::xml_node f = child(child(sheet, "numFmts"), "numFmt"); f; f = f.next_sibling()) {
        if (f.type() != pugi::node_element || local_name(f.name()) != "numFmt") continue;
        custom[number_or(attribute(f, "numFmtId").value(), -1)] = kind_of_format_code(attribute(f, "formatCode").value());
    }
    CellFormats formats;
    for (pugi::xml_node xf = child(child(sheet, "cellXfs"), "xf"); xf; xf = xf.next_sibling()) {
        if (xf.type() != pugi::node_element || local_name(xf.name()) != "xf") continue;
        const int id = number_or(attribute(xf, "numFmtId").value(), 0);
        const auto found = custom.find(id);
        // Pushed for every xf, even one with an unreadable id (taken as 0), since skipping one
        // would shift the index of all later styles.
        formats.by_style_.push_back(found != custom.end() ? found->second : kind_of_builtin_format(id));
    }
    return formats;
}

NumberKind CellFormats::kind(std::size_t style_index) const {
    return style_index < by_style_.size() ? by_style_[style_index] : NumberKind::number;
}

}  // namespace pellum::xlsx
