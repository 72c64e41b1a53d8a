#include "platform/files.h"

#include <fcntl.h>
#include <linux/fs.h>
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

PathLimits path_limits() {
    // NAME_MAX and PATH_MAX (less its terminating zero), in bytes.
    constexpr auto any = std::numeric_limits<std::size_t>::max();
    return {255, any, 4095, any};
}

bool file_names_ignore_case() { return false; }

}  // namespace pellum::platform
