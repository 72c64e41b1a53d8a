#pragma once

namespace pellum::net {

// Seconds to connect and seconds to wait for the next bytes of the answer.
struct Timeout {
    double connect = 12;
    double read = 20;

    constexpr Timeout() = default;
    constexpr Timeout(double both) : connect(both), read(both) {}  // one number for both
    constexpr Timeout(double connect_s, double read_s) : connect(connect_s), read(read_s) {}
};

}  // namespace pellum::net
