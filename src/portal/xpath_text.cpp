/*
 * Turns text into XPath expressions; XPath 1.0 literals have no escape character, so the quotes
 * around a text depend on those within it.
 */
#include "portal/xpath_text.h"

namespace pellum::portal {

std::string xpath_literal(std::string_view text) {
    if (text.find('\'') == std::string_view::npos) return "'" + std::string(text) + "'";
    if (text.find('"') == std::string_view::npos) return "\"" + std::string(text) + "\"";
    // With both kinds of quote the text is split at each apostrophe: a'b"c becomes concat('a',
    // "'", 'b"c').
    std::string out = "concat(";
    std::size_t start = 0;
    while (true) {
        const auto quote = text.find('\'', start);
        const auto piece = text.substr(start, quote == std::string_view::npos ? std::string_view::npos : quote - start);
        if (!piece.empty()) out += "'" + std::string(piece) + "', ";
        if (quote == std::string_view::npos) break;
        out += "\"'\", ";
        start = quote + 1;
    }
    // Each part ends in a comma and a blank; the last pair is cut off before the bracket.
    out.resize(out.size() - 2);
    return out + ")";
}

std::string xpath_li_containing(std::string_view text) {
    // An empty text would match every li, so it is made to match none.
    if (text.empty()) return "//li[false()]";
    return "//li[contains(., " + xpath_literal(text) + ")]";
}

}  // namespace pellum::portal
