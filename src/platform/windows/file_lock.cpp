/*
 * Takes an exclusive lock on a file, polling until it succeeds or the timeout passes. lock_file
 * opens or creates the file and, on success, hands the handle to a LockFileExLock, whose lifetime
 * is the lock's; a null result means that no lock is held.
 */
#include "platform/file_lock.h"

#include <windows.h>

#include "platform/clock.h"
#include "platform/seam.h"

namespace pellum::platform {
namespace {

class LockFileExLock final : public FileLock {
public:
    explicit LockFileExLock(HANDLE file) : file_(file) {}
    ~LockFileExLock() override { CloseHandle(file_); }  // closing lets the lock go

private:
    HANDLE file_;
};

constexpr auto kRetryEvery = std::chrono::milliseconds(10);

}  // namespace

std::unique_ptr<FileLock> lock_file(const std::filesystem::path& lock_file, std::chrono::milliseconds timeout) {
    const HANDLE file = CreateFileW(lock_file.c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    auto& clock = use<Clock>();
    const auto deadline = clock.now() + timeout;
    for (;;) {
        OVERLAPPED whole{};
        if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole))
            return std::make_unique<LockFileExLock>(file);
        // Only a lock held elsewhere is worth waiting for; other errors give up at once. The
        // deadline is tested after the attempt, so a timeout of 0 still tries once, and 25 ms
        // tries at about 0, 10, 20 and 30 ms.
        if (GetLastError() != ERROR_LOCK_VIOLATION || clock.now() >= deadline) break;
        clock.sleep_for(kRetryEvery);
    }
    CloseHandle(file);
    return nullptr;
}

}  // namespace pellum::platform
