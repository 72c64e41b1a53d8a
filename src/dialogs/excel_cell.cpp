#include "dialogs/excel_cell.h"

#include <array>

namespace pellum::dialogs {
namespace {

// White space beyond ASCII, as UTF-8: NEL, no-break space, ogham space mark,
// the en quad to hair space range, line and paragraph separators, narrow
// no-break space, medium mathematical space, ideographic space.
constexpr std::array<std::string_view, 18> kWideSpaces{
    "\u0085", "\u00a0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005",
    "\u2006", "\u2007", "\u2008", "\u2009", "\u200a", "\u2028", "\u2029", "\u202f", "\u205f",
};
constexpr std::string_view kIdeographicSpace = "\u3000";

bool is_control(unsigned char c) { return c < 0x20 || c == 0x7f; }

// The length of the white space that `text` begins with (front) or ends with.
std::size_t space_at(std::string_view text, bool front) {
    if (text.empty()) return 0;
    const char c = front ? text.front() : text.back();
    if (c == ' ') return 1;  // the other ASCII blanks are control characters, gone already
    auto matches = [&](std::string_view space) { return front ? text.starts_with(space) : text.ends_with(space); };
    for (auto space : kWideSpaces)
        if (matches(space)) return space.size();
    return matches(kIdeographicSpace) ? kIdeographicSpace.size() : 0;
}

std::string_view trim(std::string_view text) {
    while (std::size_t n = space_at(text, true)) text.remove_prefix(n);
    while (std::size_t n = space_at(text, false)) text.remove_suffix(n);
    return text;
}

bool is_formula_sign(char c) { return c == '=' || c == '+' || c == '@'; }

}  // namespace

std::string bersihkan_sel_excel(std::string_view val) {
    std::string printable;
    printable.reserve(val.size());
    for (char c : val)
        if (!is_control(static_cast<unsigned char>(c))) printable.push_back(c);

    std::string_view text = trim(printable);
    if (!text.empty() && is_formula_sign(text.front())) {
        while (!text.empty() && is_formula_sign(text.front())) text.remove_prefix(1);
        text = trim(text);
    }
    return std::string(text);
}

std::string bersihkan_sel_excel(const std::optional<std::string>& val) {
    return val ? bersihkan_sel_excel(std::string_view(*val)) : std::string();
}

}  // namespace pellum::dialogs
