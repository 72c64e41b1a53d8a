#include "telegram/message_fit.h"

#include <optional>

#include "text/utf8.h"

namespace pellum::telegram {
namespace {

// The opening mark of the entity still open at the end of `s`, none when every
// entity closes. Entities do not nest; outside one a backslash makes the next
// _ * ` [ plain; a link is "[label](address)".
std::optional<std::size_t> open_entity_at_end(std::string_view s) {
    enum class In { text, bold, italic, code, block, label, address };
    In in = In::text;
    std::size_t opened = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const std::string_view rest = s.substr(i);
        switch (in) {
            case In::text:
                if (s[i] == '\\' && rest.size() > 1 && std::string_view("_*`[").find(rest[1]) != std::string_view::npos) {
                    ++i;
                    continue;
                }
                opened = i;
                if (s[i] == '*') in = In::bold;
                else if (s[i] == '_') in = In::italic;
                else if (rest.starts_with("```")) in = In::block, i += 2;
                else if (s[i] == '`') in = In::code;
                else if (s[i] == '[') in = In::label;
                break;
            case In::bold: if (s[i] == '*') in = In::text; break;
            case In::italic: if (s[i] == '_') in = In::text; break;
            case In::code: if (s[i] == '`') in = In::text; break;
            case In::block: if (rest.starts_with("```")) in = In::text, i += 2; break;
            case In::label: if (rest.starts_with("](")) in = In::address, ++i; break;
            case In::address: if (s[i] == ')') in = In::text; break;
        }
    }
    if (in == In::text) return std::nullopt;
    return opened;
}

// The longest start of valid UTF-8 `s` within `units` UTF-16 code units.
std::string_view head_within(std::string_view s, std::size_t units) {
    std::size_t at = 0, used = 0;
    while (at < s.size()) {
        const std::size_t n = text::utf8_length_at(s, at);
        const std::size_t cost = n == 4 ? 2 : 1;
        if (used + cost > units) break;
        used += cost;
        at += n;
    }
    return s.substr(0, at);
}

// `head` ended so that every entity it opens is closed.
std::string balanced(std::string_view head) {
    const auto open = open_entity_at_end(head);
    if (!open) return std::string(head);
    const char mark = head[*open];
    const bool one_mark = mark == '*' || mark == '_' || (mark == '`' && !head.substr(*open).starts_with("```"));
    std::string_view inside = head.substr(*open + 1);
    while (inside.ends_with('\\')) inside.remove_suffix(1);  // a backslash must not swallow the closing mark
    if (!one_mark || inside.empty()) return std::string(head.substr(0, *open));
    return std::string(head.substr(0, *open + 1)).append(inside) + mark;
}

}  // namespace

std::string fit_message(std::string_view text) {
    std::string whole = text::with_valid_utf8(text);
    if (text::utf16_length(whole) <= MESSAGE_LIMIT) return whole;
    // One unit is kept free for the mark that closes an open entity.
    const std::size_t room = MESSAGE_LIMIT - text::utf16_length(MESSAGE_CUT_MARK) - 1;
    return balanced(head_within(whole, room)) + std::string(MESSAGE_CUT_MARK);
}

}  // namespace pellum::telegram
