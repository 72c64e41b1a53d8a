/*
 * Splits a slip's file name into its parts and recognises a status among them, so that the recaps
 * can take fields from the name before searching the text.
 */
#include "modules/recap_slip_name.h"

#include <array>
#include <cctype>

#include "text/whitespace.h"

namespace pellum::modules {

// The result has at least one part, since the rest after the last separator is added even when
// empty.
std::vector<std::string> slip_name_parts(std::string_view nama_file) {
    std::string stem;
    stem.reserve(nama_file.size());
    for (std::size_t at = 0; at < nama_file.size();) {
        if (nama_file.substr(at, 4) == ".pdf") {
            at += 4;
            continue;
        }
        stem += nama_file[at++];
    }
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t hit; (hit = stem.find(" - ", start)) != std::string::npos; start = hit + 3)
        parts.push_back(stem.substr(start, hit - start));
    parts.push_back(stem.substr(start));
    return parts;
}

bool is_slip_status(std::string_view part) {
    static constexpr std::array<std::string_view, 4> statuses = {"NORMAL", "PEMBETULAN", "PEMBATALAN", "DIBATALKAN"};
    const std::string_view trimmed = text::trim(part);
    for (const auto status : statuses) {
        if (trimmed.size() != status.size()) continue;
        bool same = true;
        // The cast is needed because std::toupper is undefined for negative char values.
        for (std::size_t i = 0; same && i < status.size(); ++i)
            same = std::toupper(static_cast<unsigned char>(trimmed[i])) == status[i];
        if (same) return true;
    }
    return false;
}

}  // namespace pellum::modules
