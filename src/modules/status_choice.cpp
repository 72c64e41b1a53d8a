#include "modules/status_choice.h"

#include <algorithm>
#include <cctype>

namespace pellum::modules {
namespace {

std::string normalised(std::string_view text) {
    std::string out;
    bool blank = false;
    for (const char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

std::vector<std::string> sorted_unique(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

}  // namespace

std::vector<std::string> statuses_shown(std::string_view shown) {
    std::vector<std::string> statuses;
    while (!shown.empty()) {
        const auto comma = shown.find(',');
        const auto status = normalised(shown.substr(0, comma));
        if (!status.empty()) statuses.push_back(status);
        if (comma == std::string_view::npos) break;
        shown.remove_prefix(comma + 1);
    }
    return statuses;
}

bool same_statuses(const std::vector<std::string>& items, const std::vector<std::string>& wanted) {
    std::vector<std::string> statuses;
    for (const auto& item : items)
        if (auto status = normalised(item); !status.empty()) statuses.push_back(std::move(status));
    if (statuses.empty()) return false;
    std::vector<std::string> asked;
    for (const auto& status : wanted) asked.push_back(normalised(status));
    return sorted_unique(std::move(statuses)) == sorted_unique(std::move(asked));
}

bool shows_exactly(std::string_view shown, const std::vector<std::string>& wanted) {
    return same_statuses(statuses_shown(shown), wanted);
}

portal::FilterMatch statuses_match(const portal::FilterShown& shown, const std::vector<std::string>& wanted) {
    if (!shown.readable) return portal::FilterMatch::tak_terbaca;
    return shows_exactly(shown.text, wanted) ? portal::FilterMatch::sesuai : portal::FilterMatch::lain;
}

}  // namespace pellum::modules
