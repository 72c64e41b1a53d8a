#pragma once
// The slowest a streamed download may run for long. A server or a proxy that
// trickles bytes (two a second) never lets the read time-out end the transfer,
// and an installer at that speed would take weeks: below the minimal speed over a
// whole window, the attempt is given up as timed out.

#include <cstdint>

#include "platform/clock.h"

namespace pellum::net {

inline constexpr std::int64_t MIN_DOWNLOAD_BYTES_PER_SECOND = 1024;
inline constexpr double SLOW_DOWNLOAD_WINDOW_SECONDS = 30;

// Watches one attempt's byte count on the clock service.
class DownloadSpeedWatch {
public:
    DownloadSpeedWatch();
    // Called with the bytes written so far after every chunk. Throws ConnectionError
    // ("... timed out ...") when a whole window brought fewer than the minimal bytes.
    void saw(std::int64_t downloaded);

private:
    platform::Clock::time_point window_start_;
    std::int64_t at_window_start_ = 0;
};

}  // namespace pellum::net
