/*
 * Takes an exclusive flock on a file, polling until the timeout has passed. The returned object
 * owns the descriptor and holds the lock for as long as it lives.
 */
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/clock.h"
#include "platform/seam.h"

namespace pellum::platform {
namespace {

class FlockLock final : public FileLock {
public:
    explicit FlockLock(int fd) : fd_(fd) {}
    ~FlockLock() override { ::close(fd_); }  // closing lets the lock go

private:
    int fd_;
};

constexpr auto kRetryEvery = std::chrono::milliseconds(10);

}  // namespace

std::unique_ptr<FileLock> lock_file(const std::filesystem::path& lock_file, std::chrono::milliseconds timeout) {
    // O_CLOEXEC matters: a program started meanwhile would otherwise inherit the descriptor and
    // keep the lock alive after our close.
    const int fd = ::open(lock_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return nullptr;
    auto& clock = use<Clock>();
    const auto deadline = clock.now() + timeout;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return std::make_unique<FlockLock>(fd);
        // Tested after the attempt, so a zero timeout still tries once.
        if ((errno != EWOULDBLOCK && errno != EINTR) || clock.now() >= deadline) break;
        clock.sleep_for(kRetryEvery);
    }
    ::close(fd);
    return nullptr;
}

}  // namespace pellum::platform
