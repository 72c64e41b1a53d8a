#pragma once
// Turns the streamed download's byte counts into progress records for the page:
// at most one per 0.18 s on the program's clock, plus the one that completes the transfer.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/clock.h"

namespace pellum::shell {

class DownloadProgressReporter {
public:
    using Push = std::function<void(const nlohmann::ordered_json&)>;

    // The transfer's start is now.
    DownloadProgressReporter(std::string latest_ver, Push push);

    // `total_bytes` 0 or less: the server named no size.
    void report(std::int64_t dl_bytes, std::int64_t total_bytes);

private:
    std::string latest_ver_;
    Push push_;
    platform::Clock::time_point start_;
    std::optional<platform::Clock::time_point> last_report_;
};

// "Mengunduh installer v{ver}... {dl} MB / {total} MB ({speed} MB/dtk)", without the
// total when it is 0; each number with one decimal.
std::string download_message(const std::string& latest_ver, double dl_mb, double total_mb, double speed_mbps);

}  // namespace pellum::shell
