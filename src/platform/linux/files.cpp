#include "platform/files.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

namespace pellum::platform {

std::error_code rename_no_replace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
    const int err = errno;
    if (err != EINVAL && err != ENOSYS) return {err, std::generic_category()};
    // File systems without RENAME_NOREPLACE: link() refuses an existing target too.
    if (::link(from.c_str(), to.c_str()) != 0) return {errno, std::generic_category()};
    if (::unlink(from.c_str()) != 0) {
        const int unlink_err = errno;
        ::unlink(to.c_str());
        return {unlink_err, std::generic_category()};
    }
    return {};
}

StoredFile read_stored_file(const std::filesystem::path& file) {
    StoredFile stored;
    // O_NONBLOCK: opening a pipe for reading returns at once instead of waiting for a writer.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        stored.state = errno == ENOENT ? StoredFile::State::missing : StoredFile::State::failed;
        return stored;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        stored.state = ::fstat(fd, &st) != 0 ? StoredFile::State::failed : StoredFile::State::not_regular;
        ::close(fd);
        return stored;
    }
    stored.state = StoredFile::State::read;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) stored.state = StoredFile::State::failed;
        if (n <= 0) break;
        stored.bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return stored;
}

std::error_code write_new_file_flushed(const std::filesystem::path& file, std::string_view bytes) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return {errno, std::generic_category()};
    int err = 0;
    for (std::size_t done = 0; done < bytes.size() && !err;) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) err = n < 0 ? errno : EIO;
        else done += static_cast<std::size_t>(n);
    }
    if (!err && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && !err) err = errno;
    return err ? std::error_code(err, std::generic_category()) : std::error_code();
}

PathLimits path_limits() {
    // NAME_MAX and PATH_MAX (less its terminating zero), in bytes.
    constexpr auto any = std::numeric_limits<std::size_t>::max();
    return {255, any, 4095, any};
}

bool file_names_ignore_case() { return false; }

}  // namespace pellum::platform
