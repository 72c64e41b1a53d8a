/*
 * Shortens a file-name stem until the whole path fits limits given both in bytes and in UTF-16
 * units. fit_stem measures the folder once and splits the stem at its separators; then it picks a
 * part with longest_free_part, cuts one character with drop_last_character, rejoins the parts and
 * tests again with fits. No state is kept between calls.
 */
#include "portal/file_name_fit.h"

#include <vector>

namespace pellum::portal {
namespace {

constexpr std::string_view kSeparator = " - ";

struct Size {
    std::size_t bytes = 0;
    std::size_t utf16 = 0;
};

// Trailing bytes of a UTF-8 character have the form 10xxxxxx, so their top two bits leave 0x80.
bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// "é" counts as 2 bytes and 1 unit, an emoji of 4 bytes as 2 units.
Size size_of(std::string_view utf8) {
    Size s{utf8.size(), 0};
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        if (continuation(c)) continue;
        s.utf16 += b >= 0xF0 ? 2 : 1;  // a character beyond the BMP takes a surrogate pair
    }
    return s;
}

std::string utf8_of(const std::filesystem::path& folder) {
    const auto text = folder.u8string();
    return std::string(text.begin(), text.end());
}

// The `+ 1` is the separator between folder and name.
bool fits(const Size& folder, std::string_view name, const platform::PathLimits& limits) {
    const Size n = size_of(name);
    return n.bytes <= limits.name_bytes && n.utf16 <= limits.name_utf16 &&
           folder.bytes + 1 + n.bytes <= limits.path_bytes && folder.utf16 + 1 + n.utf16 <= limits.path_utf16;
}

// Gives at least one part: a stem without a separator comes back whole, and "A - " gives "A" and
// an empty part.
std::vector<std::string> split_parts(const std::string& stem) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t hit; (hit = stem.find(kSeparator, start)) != std::string::npos; start = hit + kSeparator.size())
        parts.push_back(stem.substr(start, hit - start));
    parts.push_back(stem.substr(start));
    return parts;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& part : parts) {
        if (!out.empty()) out += kSeparator;
        out += part;
    }
    return out;
}

// The part to cut next: the longest that is not the record number (the later of equals).
std::vector<std::string>::iterator longest_free_part(std::vector<std::string>& parts, std::string_view record) {
    auto best = parts.end();
    for (auto it = parts.begin(); it != parts.end(); ++it) {
        // Empty parts are passed over because nothing can be cut from them; picking one would keep
        // the loop in fit_stem from ending.
        if (it->empty() || (!record.empty() && *it == record)) continue;
        if (best == parts.end() || it->size() >= best->size()) best = it;
    }
    return best;
}

// Steps back over trailing bytes to the lead byte and cuts there: "aé" is 3 bytes, `end` goes from
// 3 to 2, and the resize to 1 leaves "a". Blanks then left at the end go as well.
void drop_last_character(std::string& text) {
    std::size_t end = text.size();
    while (end > 0 && continuation(text[end - 1])) --end;
    text.resize(end > 0 ? end - 1 : 0);
    while (!text.empty() && text.back() == ' ') text.pop_back();
}

}  // namespace

std::string fit_stem(const std::filesystem::path& folder, const std::string& stem, std::string_view record,
                     std::string_view tail, const platform::PathLimits& limits) {
    const Size folder_size = size_of(utf8_of(folder));
    const std::string tail_text(tail);
    if (fits(folder_size, stem + tail_text, limits)) return stem;
    auto parts = split_parts(stem);
    std::string name = stem;
    while (!fits(folder_size, name + tail_text, limits)) {
        const auto part = longest_free_part(parts, record);
        if (part == parts.end()) break;  // nothing left to cut: the record number alone stays
        drop_last_character(*part);
        // The last part is kept even when empty; longest_free_part then finds nothing and the loop
        // ends.
        if (part->empty() && parts.size() > 1) parts.erase(part);
        name = joined(parts);
    }
    return name;
}

std::string fit_stem(const std::filesystem::path& folder, const std::string& stem, std::string_view record,
                     std::string_view tail) {
    return fit_stem(folder, stem, record, tail, platform::path_limits());
}

}  // namespace pellum::portal
