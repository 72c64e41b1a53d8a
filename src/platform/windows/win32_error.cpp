/*
 * Translates the Win32 codes that have a portable meaning into generic errors, so that callers can
 * compare the result with std::errc values, and passes other codes through.
 */
#include "platform/windows/win32_error.h"

#include <windows.h>

namespace pellum::platform::win {

std::error_code win32_error(unsigned long code) {
    switch (code) {
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return std::make_error_code(std::errc::file_exists);
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
            return std::make_error_code(std::errc::no_such_file_or_directory);
        case ERROR_ACCESS_DENIED:
            return std::make_error_code(std::errc::permission_denied);
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return std::make_error_code(std::errc::device_or_resource_busy);
        case ERROR_NOT_SAME_DEVICE:
            return std::make_error_code(std::errc::cross_device_link);
        default:
            // The number is kept under the system category, so message() still gives the Windows
            // text for a code not listed above.
            return {static_cast<int>(code), std::system_category()};
    }
}

}  // namespace pellum::platform::win
