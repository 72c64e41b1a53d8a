#pragma once
// A lock that processes share through a lock file: what one process holds, no
// other process (and no other holder in this one) gets until it is let go.

#include <chrono>
#include <filesystem>
#include <memory>

namespace pellum::platform {

class FileLock {
public:
    virtual ~FileLock() = default;  // lets the lock go
};

// Takes the lock of `lock_file` (created when missing), waiting up to `timeout`
// on the Clock seam; none when it cannot be had in that time or the file cannot
// be opened.
std::unique_ptr<FileLock> lock_file(const std::filesystem::path& lock_file, std::chrono::milliseconds timeout);

}  // namespace pellum::platform
