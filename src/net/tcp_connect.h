#pragma once
// Whether a TCP connection to a host and port opens, directly (never through a proxy).

#include <chrono>
#include <string>

namespace pellum::net {

// Resolves `host` to IPv4, connects and closes again at once; false on any failure
// or when the whole attempt takes longer than `time_out`.
bool tcp_connects(const std::string& host, int port, std::chrono::milliseconds time_out);

}  // namespace pellum::net
