#pragma once
// A large file written to disk chunk by chunk, with progress and cancellation:
// first through the shared session, then once over the system's own HTTP path.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "net/timeout.h"

namespace pellum::net {

// A failure that ends the download at once, without the fallback:
// "Server mengembalikan HTTP {status}" and "Pengunduhan dibatalkan.".
class DownloadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using DownloadProgress = std::function<void(std::int64_t downloaded, std::int64_t total)>;
using DownloadCancelled = std::function<bool()>;

// `refuse`: the address given must be the one that serves the file; a redirect on
// either path ends the download as a status other than 200.
enum class Redirects { follow, refuse };

// Returns the bytes written to `dest_path`. A status other than 200 (and 407) from the
// first attempt leaves `dest_path` untouched; a file is never deleted. What a callback
// throws during the first attempt reaches the caller unchanged. When the fallback
// fails too (a cancellation in it included), the first attempt's error is raised.
// Either attempt that runs slower than the minimal speed of net/download_speed.h
// for its window is given up as timed out.
std::int64_t stream_download_to_file(const std::string& url, const std::filesystem::path& dest_path,
                                     const DownloadProgress& on_progress = {},
                                     const DownloadCancelled& is_cancelled = {}, Timeout timeout = Timeout(15, 90),
                                     Redirects redirects = Redirects::follow);

}  // namespace pellum::net
