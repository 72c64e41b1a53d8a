/*
 * Gathers the text of one string item from XML events and undoes its _xHHHH_ escapes.
 * StringItemText follows the nesting depth through start() and end(), and text() adds a piece to
 * the raw text while the innermost open element is a <t> that counts. take() decodes the gathered
 * text and resets the collector, so one object can serve item after item. The events must come
 * balanced, as depth_ is the sole record of position.
 */
#include "xlsx/string_item.h"

namespace pellum::xlsx {

namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The UTF-16 unit of "_xHHHH_" at `at`, or -1.
int escaped_unit(std::string_view text, std::size_t at) {
    // An escape is seven characters long; the length is tested first, so the indexes up to at + 6
    // stay inside the text.
    if (at + 7 > text.size() || text[at] != '_' || text[at + 1] != 'x' || text[at + 6] != '_') return -1;
    int unit = 0;
    for (std::size_t i = at + 2; i < at + 6; ++i) {
        const int h = hex_value(text[i]);
        if (h < 0) return -1;
        unit = unit * 16 + h;
    }
    return unit;
}

void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::string decode_escapes(std::string_view text) {
    if (text.find("_x") == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const int unit = escaped_unit(text, i);
        if (unit < 0) {
            out += text[i++];
            continue;
        }
        // Goes past the whole escape, so decoded output is not scanned again: "_x005F_x000D_"
        // gives "_" and then the plain "x000D_".
        i += 7;
        char32_t cp = static_cast<char32_t>(unit);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            const int low = escaped_unit(text, i);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Joins a surrogate pair: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 =
                // 0x1F600.
                cp = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (static_cast<char32_t>(low) - 0xDC00);
                i += 7;
            } else {
                // A high half without its partner; i stays put, so an escape that follows is
                // decoded by itself.
                cp = 0xFFFD;
            }
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            cp = 0xFFFD;
        }
        append_utf8(out, cp);
    }
    return out;
}

void StringItemText::start(std::string_view local_name) {
    ++depth_;
    if (depth_ == 1 && local_name == "t") {
        gathering_at_ = 1;
    } else if (depth_ == 1 && local_name == "r") {
        in_run_ = true;
        run_text_taken_ = false;
    } else if (depth_ == 2 && in_run_ && !run_text_taken_ && local_name == "t") {
        gathering_at_ = 2;
        run_text_taken_ = true;
    }
}

void StringItemText::end() {
    // Compares before the decrement, while depth_ is still that of the closing element.
    if (depth_ == gathering_at_) gathering_at_ = 0;
    if (depth_ == 1) in_run_ = false;
    --depth_;
}

void StringItemText::text(std::string_view piece) {
    if (gathering_at_ != 0 && depth_ == gathering_at_) raw_ += piece;
}

std::string StringItemText::take() {
    std::string text = decode_escapes(raw_);
    *this = StringItemText();
    return text;
}

}  // namespace pellum::xlsx
