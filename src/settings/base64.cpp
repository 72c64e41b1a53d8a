/*
 * Converts between bytes and Base64 text, three bytes to four characters. The encoder packs each
 * group into a 24-bit number and cuts it into 6-bit alphabet positions; the decoder reverses that
 * through a table built at compile time. The decoder checks length and padding before it produces
 * any byte.
 */
#include "settings/base64.h"

#include <array>

namespace pellum::settings {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int, 256> decode_table() {
    std::array<int, 256> t{};
    // -1 marks a byte outside the alphabet; 0 cannot, being the value of 'A'.
    for (auto& v : t) v = -1;
    for (size_t i = 0; i < kAlphabet.size(); ++i) t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
    return t;
}
constexpr auto kDecode = decode_table();

}  // namespace

std::string base64_encode(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // Without the casts a negative char would spread its sign bits over the rest of the group.
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                           static_cast<unsigned char>(bytes[i + 2]);
        for (int shift : {18, 12, 6, 0}) out += kAlphabet[(v >> shift) & 0x3F];
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One byte left over gives two characters and "==", two give three and "=": "M" becomes
        // "TQ==".
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kAlphabet[(v >> 18) & 0x3F];
        out += kAlphabet[(v >> 12) & 0x3F];
        out += rest == 2 ? kAlphabet[(v >> 6) & 0x3F] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> base64_decode(std::string_view text) {
    std::string symbols;
    symbols.reserve(text.size());
    for (char c : text) {
        // '=' has no table entry but is kept, because the checks below count it.
        if (c == '=' || kDecode[static_cast<unsigned char>(c)] >= 0) symbols += c;
    }
    if (symbols.size() % 4 != 0) return std::nullopt;
    size_t padding = 0;
    while (padding < symbols.size() && symbols[symbols.size() - 1 - padding] == '=') ++padding;
    // Padding may stand only at the end: in "TQ==" the first '=' is at 2 = 4 - 2, in "T=Q=" it is
    // at 1, before 4 - 1 = 3, and the text is refused. Without any '=' find returns npos, which
    // passes.
    if (padding > 2 || symbols.find('=') < symbols.size() - padding) return std::nullopt;

    std::string out;
    out.reserve(symbols.size() / 4 * 3);
    for (size_t i = 0; i < symbols.size(); i += 4) {
        unsigned v = 0;
        int present = 0;
        for (size_t k = 0; k < 4; ++k) {
            const char c = symbols[i + k];
            v <<= 6;
            if (c != '=') {
                v |= static_cast<unsigned>(kDecode[static_cast<unsigned char>(c)]);
                ++present;
            }
        }
        // At most two '=' leave at least two symbols in each group, so the first byte is there
        // every time.
        out += static_cast<char>((v >> 16) & 0xFF);
        if (present > 2) out += static_cast<char>((v >> 8) & 0xFF);
        if (present > 3) out += static_cast<char>(v & 0xFF);
    }
    return out;
}

}  // namespace pellum::settings
