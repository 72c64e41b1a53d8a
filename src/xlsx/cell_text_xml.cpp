/*
 * Prepares UTF-8 text for a cell's XML: the escaper copies runs of plain bytes whole and replaces
 * what lies between them, and two helpers count characters and spot blanks at the edges.
 */
#include "xlsx/cell_text_xml.h"

#include <algorithm>

namespace pellum::xlsx {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

bool is_plain(char c) {
    const auto u = static_cast<unsigned char>(c);
    // The unsigned value keeps UTF-8 bytes from 0x80 up from looking negative, and so like control
    // characters.
    return (u >= 0x20 || c == '\t' || c == '\n') && c != '&' && c != '<' && c != '>';
}

}  // namespace

std::size_t utf8_length(std::string_view text) {
    // Continuation bytes (10xxxxxx) are left out, so a two-byte "é" counts once.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool needs_preserved_space(std::string_view text) {
    return !text.empty() && (is_blank(text.front()) || is_blank(text.back()));
}

void append_cell_text_xml(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (is_plain(c)) continue;
        out.append(text, start, i - start);
        start = i + 1;
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: {
                const auto u = static_cast<unsigned char>(c);
                // Only bytes below 0x20 get here, so the first two hex digits are 00: a carriage
                // return becomes "_x000D_".
                out += "_x00";
                out += kHex[u >> 4];
                out += kHex[u & 0xF];
                out += '_';
            }
        }
    }
    out.append(text, start, text.size() - start);
}

}  // namespace pellum::xlsx
