#include "net/version_tuple.h"

#include <limits>

#include "text/whitespace.h"

namespace pellum::net {
namespace {

// The digits of one part read as a number; none when the part has no digit.
// An absurdly long run of digits saturates instead of wrapping.
bool digits_of(std::string_view part, long long& number) {
    constexpr long long kMax = std::numeric_limits<long long>::max();
    bool any = false;
    number = 0;
    for (char c : part) {
        if (c < '0' || c > '9') continue;
        any = true;
        int digit = c - '0';
        number = number > (kMax - digit) / 10 ? kMax : number * 10 + digit;
    }
    return any;
}

}  // namespace

VersionTuple parse_version_tuple(std::string_view version_str) {
    auto text = text::trim(version_str);
    while (!text.empty() && (text.front() == 'v' || text.front() == 'V')) text.remove_prefix(1);

    VersionTuple numbers;
    while (true) {
        auto dot = text.find('.');
        long long number = 0;
        if (digits_of(text.substr(0, dot), number)) numbers.push_back(number);
        if (dot == std::string_view::npos) break;
        text.remove_prefix(dot + 1);
    }
    // Calendar-style versions (2026.12.0) and short ones (26.12.0) are the same release.
    if (!numbers.empty() && numbers.front() >= 2000) numbers.front() %= 100;
    while (numbers.size() < 3) numbers.push_back(0);
    return numbers;
}

}  // namespace pellum::net
