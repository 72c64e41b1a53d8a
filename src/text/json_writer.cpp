/*
 * Writes a JSON value as pure ASCII, on one line or indented with CRLF. The writer visits
 * containers in their stored order, keeping its own stack of open ones. Keys and strings are
 * decoded from UTF-8 one code point at a time, and whatever is not printable ASCII leaves as an
 * escape. Broken UTF-8 becomes a replacement character instead of an error.
 */
#include "text/json_writer.h"

#include <cstdio>
#include <vector>

namespace pellum::text {
namespace {

void append_u_escape(std::string& out, unsigned unit) {
    // Backslash, u, four digits and the closing zero make seven; the mask below keeps the digits
    // to four.
    char buf[7];
    std::snprintf(buf, sizeof buf, "\\u%04x", unit & 0xFFFFu);
    out += buf;
}

// Next code point of UTF-8 text; a broken sequence yields U+FFFD and one byte.
char32_t next_code_point(const std::string& s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    // The lead byte's high bits give the length; 0 marks a stray continuation byte or an invalid
    // lead.
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > s.size()) {
        ++i;
        return 0xFFFD;
    }
    // Keeps the lead's payload bits. For C3 A9: C3 & 1F = 3, then (3 << 6) | 29 = E9, which is é.
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            // Only the lead is skipped, so the byte that broke the sequence is read afresh: C3 41
            // gives U+FFFD, then A.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    i += length;
    return cp;
}

void append_string(std::string& out, const std::string& s) {
    out += '"';
    for (size_t i = 0; i < s.size();) {
        const char32_t cp = next_code_point(s, i);
        switch (cp) {
            case '"': out += "\\\""; continue;
            case '\\': out += "\\\\"; continue;
            case '\n': out += "\\n"; continue;
            case '\r': out += "\\r"; continue;
            case '\t': out += "\\t"; continue;
            case '\b': out += "\\b"; continue;
            case '\f': out += "\\f"; continue;
            default: break;
        }
        // DEL (7F) is left out here and is escaped below.
        if (cp >= 0x20 && cp < 0x7F) {
            out += static_cast<char>(cp);
        } else if (cp > 0xFFFF) {
            const char32_t v = cp - 0x10000;
            append_u_escape(out, 0xD800 + (v >> 10));
            append_u_escape(out, 0xDC00 + (v & 0x3FF));
        } else {
            append_u_escape(out, cp);
        }
    }
    out += '"';
}

// Walks the value with a stack of its own: nesting as deep as the value holds
// never deepens the call stack.
class Writer {
public:
    explicit Writer(JsonLayout layout) : pretty_(layout == JsonLayout::indented_crlf) {}

    void write(const nlohmann::ordered_json& root) {
        struct Open {
            const nlohmann::ordered_json* container;
            nlohmann::ordered_json::const_iterator next;
        };
        // The pointers refer into the caller's value, which must stay unchanged during the walk.
        std::vector<Open> open;
        const nlohmann::ordered_json* value = &root;
        for (;;) {
            // Empty containers go to write_scalar, so they stay on one line as {} or [] even when
            // indented.
            if (value && (value->is_object() || value->is_array()) && !value->empty()) {
                out += value->is_object() ? '{' : '[';
                open.push_back({value, value->cbegin()});
            } else if (value) {
                write_scalar(*value);
            }
            // Null means no value is pending: after a container closes, the loop goes straight on
            // with its parent.
            value = nullptr;
            if (open.empty()) return;
            // Fetched anew on each turn, because push_back may move the stack's elements.
            Open& top = open.back();
            const int depth = static_cast<int>(open.size());
            if (top.next == top.container->cend()) {
                // The bracket lines up with the line that opened the container, one level less
                // than its members.
                close(depth - 1, top.container->is_object() ? '}' : ']');
                open.pop_back();
                continue;
            }
            separate(top.next == top.container->cbegin(), depth);
            if (top.container->is_object()) {
                append_string(out, top.next.key());
                out += ": ";
            }
            value = &*top.next;
            ++top.next;
        }
    }

    std::string out;

private:
    void write_scalar(const nlohmann::ordered_json& v) {
        if (v.is_object()) {
            out += "{}";
        } else if (v.is_array()) {
            out += "[]";
        } else if (v.is_string()) {
            append_string(out, v.get_ref<const std::string&>());
        } else {
            out += v.dump();  // numbers, true, false, null
        }
    }
    // Indented, the line break follows the comma, so the comma takes no space; on one line it
    // takes one.
    void separate(bool first, int depth) {
        if (!first) out += pretty_ ? "," : ", ";
        if (pretty_) newline(depth);
    }
    void close(int depth, char bracket) {
        if (pretty_) newline(depth);
        out += bracket;
    }
    void newline(int depth) {
        out += "\r\n";
        // Two spaces a level: the 1 in {"a": [1]} stands at depth 2, after four spaces.
        out.append(static_cast<size_t>(depth) * 2, ' ');
    }

    bool pretty_;
};

}  // namespace

std::string write_ascii_json(const nlohmann::ordered_json& value, JsonLayout layout) {
    Writer w(layout);
    w.write(value);
    // A member is not moved out implicitly on return; without the move the whole text would be
    // copied.
    return std::move(w.out);
}

}  // namespace pellum::text
