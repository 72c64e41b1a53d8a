#include "modules/credit_number.h"

#include "portal/xpath_text.h"

namespace pellum::modules::credit_process {
namespace {

// The white space normalize-space() collapses, and the separators.
bool dropped(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '.' || c == '-' || c == '/'; }

}  // namespace

std::string number_key(std::string_view number) {
    std::string key;
    for (const char c : number) {
        if (dropped(c)) continue;
        key += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return key;
}

bool same_number(std::string_view workbook_number, std::string_view shown_number) {
    const std::string key = number_key(workbook_number);
    return !key.empty() && key == number_key(shown_number);
}

std::string xpath_row_with_number(std::string_view number) {
    const std::string key = number_key(number);
    if (key.empty()) return "//tr[false()]";  // an empty key would match every empty cell
    // translate() drops the characters past the end of its third argument.
    return "//tr[.//td[translate(normalize-space(.), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ .-/', "
           "'abcdefghijklmnopqrstuvwxyz') = " +
           portal::xpath_literal(key) + "]]";
}

}  // namespace pellum::modules::credit_process
