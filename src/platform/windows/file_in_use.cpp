#include "platform/file_in_use.h"

#include <windows.h>

namespace pellum::platform {

// A writer that shares no access (as browsers do with a running download)
// makes an exclusive open fail with a sharing violation.
bool file_in_use(const std::filesystem::path& file) {
    HANDLE h = CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD err = GetLastError();
        return err != ERROR_FILE_NOT_FOUND && err != ERROR_PATH_NOT_FOUND;
    }
    CloseHandle(h);
    return false;
}

}  // namespace pellum::platform
