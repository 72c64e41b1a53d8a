/*
 * Checks a typed tax year and supplies the current one, both as text.
 */
#include "dialogs/tax_year.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "platform/local_time.h"

namespace pellum::dialogs {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

std::optional<std::string> tahun_pajak_dari_isian(std::string_view entry) {
    while (!entry.empty() && is_blank(entry.front())) entry.remove_prefix(1);
    while (!entry.empty() && is_blank(entry.back())) entry.remove_suffix(1);
    // The range test accepts ASCII digits whatever the locale. For example, " 2026 " is trimmed to
    // "2026" and passes, while "20 26" keeps its inner blank, has five characters and is refused.
    const bool four_digits =
        entry.size() == 4 && std::all_of(entry.begin(), entry.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!four_digits) return std::nullopt;
    return std::string(entry);
}

std::string tahun_sekarang() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    const std::tm local = platform::local_time(now);
    // tm_year counts from 1900, so 126 gives "2026".
    return std::to_string(local.tm_year + 1900);
}

}  // namespace pellum::dialogs
