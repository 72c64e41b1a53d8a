#pragma once
// Version texts as comparable numbers: "v26.12.2" → (26, 12, 2).

#include <string_view>
#include <vector>

namespace pellum::net {

// At least three numbers; compared element by element, a longer tuple that starts
// with a shorter one is the greater (std::vector's own ordering).
using VersionTuple = std::vector<long long>;

// Leading "v"/"V" dropped; each dot-separated part keeps only its digits (a part
// without digits is skipped); a first number of 2000 or more counts modulo 100;
// padded with zeros to three. No digits at all: (0, 0, 0).
VersionTuple parse_version_tuple(std::string_view version_str);

}  // namespace pellum::net
