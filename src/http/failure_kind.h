#pragma once
// Sorting a failed transfer into an ErrorKind, from what libcurl reported.

#include <string>
#include <string_view>

#include "http/error.h"

namespace pellum::http {

struct TransferFacts {
    int curl_code = 0;
    long proxy_connect_status = 0;  // the proxy's answer to CONNECT; 0 when none
    bool connected = false;         // a connection (to the server or the proxy) was made
    bool via_proxy = false;
    bool cancelled = false;         // our callback asked to stop
};

ErrorKind classify(const TransferFacts& facts);

// libcurl's words for the failure with every copy of `secret_parts` masked out.
std::string scrubbed(std::string message, std::initializer_list<std::string_view> secret_parts);

}  // namespace pellum::http
