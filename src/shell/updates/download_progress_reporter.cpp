/*
 * Limits how often download progress reaches the page and works out percent, speed and message for
 * each record it pushes. Every report compares the clock with the last one pushed, so skipped
 * reports do not extend the wait.
 */
#include "shell/updates/download_progress_reporter.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "platform/seam.h"
#include "shell/updates/update_progress.h"

namespace pellum::shell {
namespace {

constexpr double kMinSecondsBetweenReports = 0.18;
constexpr double kMinElapsedSeconds = 0.1;

double seconds_between(platform::Clock::time_point from, platform::Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

std::string one_decimal(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

}  // namespace

std::string download_message(const std::string& latest_ver, double dl_mb, double total_mb, double speed_mbps) {
    std::string message = "Mengunduh installer v" + latest_ver + "... " + one_decimal(dl_mb) + " MB";
    if (total_mb > 0) message += " / " + one_decimal(total_mb) + " MB";
    return message + " (" + one_decimal(speed_mbps) + " MB/dtk)";
}

DownloadProgressReporter::DownloadProgressReporter(std::string latest_ver, Push push)
    : latest_ver_(std::move(latest_ver)), push_(std::move(push)), start_(platform::use<platform::Clock>().now()) {}

void DownloadProgressReporter::report(std::int64_t dl_bytes, std::int64_t total_bytes) {
    const auto now = platform::use<platform::Clock>().now();
    const bool completes = total_bytes > 0 && dl_bytes >= total_bytes;
    // The first report passes because no earlier one is stored, and the completing one passes even
    // inside the 0.18 s window, so the page does not stay on an older count.
    if (last_report_ && seconds_between(*last_report_, now) < kMinSecondsBetweenReports && !completes) return;
    last_report_ = now;
    // The floor keeps the first moments from giving a huge speed or a division by zero: 1 MB after
    // 0.01 s counts as 10 MB/s, not 100.
    const double elapsed = std::max(seconds_between(start_, now), kMinElapsedSeconds);

    const double dl = megabytes(dl_bytes);
    const double total = total_bytes > 0 ? megabytes(total_bytes) : 0.0;
    const double speed = two_decimals(dl / elapsed);
    int percent = 50;
    // Whole-number division rounds down, so 2 of 3 bytes give 66. A complete transfer gives 99,
    // not 100, as the file has still to be checked and launched; with no known size the value
    // stays at 50.
    if (total_bytes > 0) percent = static_cast<int>(std::min<std::int64_t>(dl_bytes * 100 / total_bytes, 99));
    push_(downloading_progress(percent, dl, total, speed, download_message(latest_ver_, dl, total, speed)));
}

}  // namespace pellum::shell
