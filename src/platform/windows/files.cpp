#include "platform/files.h"

#include <windows.h>

#include "platform/windows/win32_error.h"

namespace pellum::platform {

std::error_code rename_no_replace(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Without MOVEFILE_REPLACE_EXISTING the move fails on an existing target, atomically.
    if (MoveFileExW(from.c_str(), to.c_str(), 0)) return {};
    return win::win32_error(GetLastError());
}

}  // namespace pellum::platform
