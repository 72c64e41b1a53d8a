/*
 * Builds the strategy and value pairs that an element search sends. id(), tag_name() and
 * class_name() escape the caller's text and end in css(), while xpath() and css() pass theirs on
 * unchanged.
 */
#include "webdriver/locator.h"

#include <cstdio>
#include <stdexcept>

namespace pellum::webdriver {
namespace {

// Bytes from 0x80 up belong to UTF-8 characters, which CSS allows unescaped in an identifier.
bool plain_identifier_char(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c >= 0x80;
}

}  // namespace

By By::xpath(std::string expression) { return {"xpath", std::move(expression)}; }

By By::css(std::string selector) { return {"css selector", std::move(selector)}; }

By By::id(const std::string& id) {
    std::string quoted;
    for (char c : id) {
        // The text a"b gives [id="a\"b"], so the quote does not end the string early.
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return css("[id=\"" + quoted + "\"]");
}

By By::tag_name(const std::string& tag) { return css(css_identifier(tag)); }

By By::class_name(const std::string& name) {
    if (name.empty() || name.find_first_of(" \t\n\r\f") != std::string::npos)
        throw std::invalid_argument("a class name locator takes one class, not \"" + name + "\"");
    return css("." + css_identifier(name));
}

std::string By::describe() const { return (strategy == "xpath" ? "xpath " : "css ") + value; }

std::string css_identifier(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // An identifier may not begin with a digit, nor with a hyphen and a digit: "7a" becomes
        // "\37 a", and "-7a" becomes "-\37 a".
        const bool leading_digit = (c >= '0' && c <= '9') && (i == 0 || (i == 1 && text[0] == '-'));
        if (plain_identifier_char(c) && !leading_digit) {
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7f || leading_digit) {
            char hex[8];
            // The space ends the hex escape; without it the a of "\37 a" would be read as another
            // hex digit.
            std::snprintf(hex, sizeof hex, "\\%x ", c);
            out += hex;
        } else {
            out += '\\';
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace pellum::webdriver
