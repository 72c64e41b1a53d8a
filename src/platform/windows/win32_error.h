#pragma once

#include <system_error>

namespace pellum::platform::win {

// A Win32 error code (GetLastError) as the portable condition callers compare with,
// where one fits; otherwise the system's own code.
std::error_code win32_error(unsigned long code);

}  // namespace pellum::platform::win
