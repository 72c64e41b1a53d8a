/*
 * Judges a download in back-to-back windows of at least 30 s. The constructor opens the first
 * window, so a watch must be made when the transfer starts. A window is closed only by a call of
 * saw, which either throws or opens the next.
 */
#include "net/download_speed.h"

#include <string>

#include "net/transport_error.h"
#include "platform/seam.h"

namespace pellum::net {

DownloadSpeedWatch::DownloadSpeedWatch() : window_start_(platform::use<platform::Clock>().now()) {}

void DownloadSpeedWatch::saw(std::int64_t downloaded) {
    const auto now = platform::use<platform::Clock>().now();
    const auto window = platform::seconds(SLOW_DOWNLOAD_WINDOW_SECONDS);
    if (now - window_start_ < window) return;
    const auto elapsed = std::chrono::duration<double>(now - window_start_).count();
    // The bound grows with the window's real length: a chunk that ends it after 40 s needs 1024 *
    // 40 = 40960 new bytes.
    if (static_cast<double>(downloaded - at_window_start_) < MIN_DOWNLOAD_BYTES_PER_SECOND * elapsed)
        throw ConnectionError("Pengunduhan terlalu lambat (timed out): kurang dari " +
                              std::to_string(MIN_DOWNLOAD_BYTES_PER_SECOND) + " byte per detik selama " +
                              std::to_string(static_cast<int>(SLOW_DOWNLOAD_WINDOW_SECONDS)) + " detik");
    window_start_ = now;
    at_window_start_ = downloaded;
}

}  // namespace pellum::net
