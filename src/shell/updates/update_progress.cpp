/*
 * Builds the JSON records that tell the page how an installer download stands. Connecting and
 * downloading share one shape; launching keeps the same fields, while an error carries no sizes or
 * speed.
 */
#include "shell/updates/update_progress.h"

#include <cmath>

namespace pellum::shell {

// Halves round away from zero: 2.125 becomes 213 / 100 = 2.13.
double two_decimals(double value) { return std::round(value * 100.0) / 100.0; }

// 1572864 bytes give 1.5.
double megabytes(std::int64_t bytes) { return two_decimals(static_cast<double>(bytes) / 1048576.0); }

nlohmann::ordered_json downloading_progress(int percent, double downloaded_mb, double total_mb, double speed_mbps,
                                            const std::string& message) {
    return nlohmann::ordered_json{{"status", "downloading"},    {"percent", percent},
                                  {"downloaded_mb", downloaded_mb}, {"total_mb", total_mb},
                                  {"speed_mbps", speed_mbps},       {"message", message}};
}

// Reuses the downloading record with sizes still at zero; the bar already stands at 2 percent.
nlohmann::ordered_json connecting_progress(const std::string& service_domain, const std::string& latest_ver) {
    return downloading_progress(2, 0.0, 0.0, 0.0,
                                "Menghubungkan ke " + service_domain + " untuk mengunduh v" + latest_ver + "...");
}

// One size fills both fields, so the page shows a complete download.
nlohmann::ordered_json launching_progress(double size_mb) {
    return nlohmann::ordered_json{
        {"status", "launching"},  {"percent", 100}, {"downloaded_mb", size_mb}, {"total_mb", size_mb},
        {"speed_mbps", 0.0},
        {"message", "✅ Unduhan selesai! Membuka installer pembaruan & menutup aplikasi..."}};
}

nlohmann::ordered_json error_progress(const std::string& message) {
    return nlohmann::ordered_json{{"status", "error"}, {"percent", 0}, {"message", message}};
}

}  // namespace pellum::shell
