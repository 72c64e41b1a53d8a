/*
 * Merges and searches headers kept as a plain list, by linear scan.
 */
#include "net/header_list.h"

#include <algorithm>
#include <strings.h>

namespace pellum::net {

HeaderList merged_headers(HeaderList base, const HeaderList& extra) {
    for (const auto& header : extra) {
        // The spelling must match exactly: "accept" set over "Accept" is appended as a second
        // entry.
        const auto same =
            std::find_if(base.begin(), base.end(), [&](const auto& h) { return h.first == header.first; });
        if (same != base.end()) same->second = header.second;
        else base.push_back(header);
    }
    return base;
}

bool has_header_ci(const HeaderList& headers, std::string_view name) {
    // strcasecmp needs a terminating zero, which a string_view does not promise, hence the copy.
    const std::string wanted(name);
    return std::any_of(headers.begin(), headers.end(),
                       [&](const auto& h) { return ::strcasecmp(h.first.c_str(), wanted.c_str()) == 0; });
}

}  // namespace pellum::net
