/*
 * Reads and prints four-part versions. One scanner reads a version at a given position; the two
 * public parsers differ in what they accept around it, one searching inside longer text and the
 * other requiring the whole string.
 */
#include "driver_manager/version.h"

namespace pellum::driver_manager {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A version starting at `at`, and where it ends; none when the text there is not one.
std::optional<std::pair<Version, std::size_t>> version_at(std::string_view text, std::size_t at) {
    Version v;
    for (std::size_t part = 0; part < v.parts.size(); ++part) {
        if (part > 0) {
            if (at >= text.size() || text[at] != '.') return std::nullopt;
            ++at;
        }
        const std::size_t start = at;
        long long value = 0;
        while (at < text.size() && is_digit(text[at]) && at - start < 9) value = value * 10 + (text[at++] - '0');
        // At most nine digits are read, so a part is at most 999999999 and fits an int; a tenth
        // digit or an empty part fails.
        if (at == start || (at < text.size() && is_digit(text[at]))) return std::nullopt;
        v.parts[part] = static_cast<int>(value);
    }
    return std::pair{v, at};
}

}  // namespace

std::string Version::build_key() const {
    return std::to_string(parts[0]) + "." + std::to_string(parts[1]) + "." + std::to_string(parts[2]);
}

std::string Version::text() const { return build_key() + "." + std::to_string(parts[3]); }

std::optional<Version> find_version(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A version may not begin inside a longer number: "9.1.2.3.4" is not read from its "1".
        if (!is_digit(text[i]) || (i > 0 && (is_digit(text[i - 1]) || text[i - 1] == '.'))) continue;
        // A further dot means more parts, so "1.2.3.4.5" gives no match.
        if (auto found = version_at(text, i); found && (found->second == text.size() || text[found->second] != '.'))
            return found->first;
    }
    return std::nullopt;
}

std::optional<Version> parse_version(std::string_view text) {
    auto found = version_at(text, 0);
    if (!found || found->second != text.size()) return std::nullopt;
    return found->first;
}

}  // namespace pellum::driver_manager
