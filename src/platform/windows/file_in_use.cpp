#include "platform/file_in_use.h"

#include <windows.h>

namespace pellum::platform {

// Opening without sharing anything fails while any other handle to the file is open,
// whatever that handle shares.
bool file_in_use(const std::filesystem::path& file) {
    const HANDLE h = CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        CloseHandle(h);
        return false;
    }
    const DWORD error = GetLastError();
    return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;  // gone: nobody writes it any more
}

}  // namespace pellum::platform
