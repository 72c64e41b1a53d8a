/*
 * Escapes outside text for a legacy Markdown message.
 */
#include "telegram/markdown.h"

namespace pellum::telegram {

std::string escape_markdown(std::string_view s) {
    std::string out;
    // Room for eight backslashes before the string has to grow.
    out.reserve(s.size() + 8);
    for (char c : s) {
        if (c == '_' || c == '*' || c == '`' || c == '[') out += '\\';
        out += c;
    }
    return out;
}

}  // namespace pellum::telegram
