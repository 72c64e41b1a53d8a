#include "platform/files.h"

#include <windows.h>

#include <limits>

#include "platform/windows/win32_error.h"

namespace pellum::platform {

std::error_code rename_no_replace(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Without MOVEFILE_REPLACE_EXISTING the move fails on an existing target, atomically.
    if (MoveFileExW(from.c_str(), to.c_str(), 0)) return {};
    return win::win32_error(GetLastError());
}

PathLimits path_limits() {
    // A name of 255 units, a whole path within MAX_PATH (less its terminating zero):
    // longer ones need the long-path opt-in that neither we nor the browser have.
    constexpr auto any = std::numeric_limits<std::size_t>::max();
    return {any, 255, any, MAX_PATH - 1};
}

bool file_names_ignore_case() { return true; }

}  // namespace pellum::platform
