#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pellum::net {

// Request headers in the order they were given; names compared exactly.
using HeaderList = std::vector<std::pair<std::string, std::string>>;

// `base` with every entry of `extra` set over it: a name already present (same
// spelling) takes the new value in its place, a new name is appended.
HeaderList merged_headers(HeaderList base, const HeaderList& extra);

// True when some header's name equals `name` in any letter case.
bool has_header_ci(const HeaderList& headers, std::string_view name);

}  // namespace pellum::net
