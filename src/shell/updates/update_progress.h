#pragma once
// The progress records of the installer download, as the page's
// onUpdateDownloadProgress reads them.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace pellum::shell {

// `value` rounded to two decimals.
double two_decimals(double value);
// Bytes as megabytes (1048576 bytes), two decimals.
double megabytes(std::int64_t bytes);

nlohmann::ordered_json downloading_progress(int percent, double downloaded_mb, double total_mb, double speed_mbps,
                                            const std::string& message);
// The first record, before the connection is made.
nlohmann::ordered_json connecting_progress(const std::string& service_domain, const std::string& latest_ver);
nlohmann::ordered_json launching_progress(double size_mb);
// {status "error", percent 0, message}.
nlohmann::ordered_json error_progress(const std::string& message);

}  // namespace pellum::shell
