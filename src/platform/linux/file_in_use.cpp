#include "platform/file_in_use.h"

#include <sys/stat.h>

#include <cctype>
#include <system_error>

namespace pellum::platform {

namespace fs = std::filesystem;

// Linux lets anyone delete a file another process is writing, so the open
// descriptors of every process we may look into (/proc/<pid>/fd) are compared
// with the file by device and inode.
bool file_in_use(const fs::path& file) {
    struct stat target {};
    if (::stat(file.c_str(), &target) != 0) return false;  // gone: nobody writes it any more
    std::error_code ec;
    for (fs::directory_iterator proc("/proc", ec), end; !ec && proc != end; proc.increment(ec)) {
        const std::string pid = proc->path().filename().string();
        if (pid.empty() || !std::isdigit(static_cast<unsigned char>(pid.front()))) continue;
        std::error_code fd_ec;
        for (fs::directory_iterator fd(proc->path() / "fd", fd_ec); !fd_ec && fd != end; fd.increment(fd_ec)) {
            struct stat open_file {};
            if (::stat(fd->path().c_str(), &open_file) == 0 && open_file.st_dev == target.st_dev &&
                open_file.st_ino == target.st_ino) {
                return true;
            }
        }
    }
    return ec.value() != 0;
}

}  // namespace pellum::platform
