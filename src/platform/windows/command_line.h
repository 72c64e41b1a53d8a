#pragma once

#include <string>
#include <vector>

namespace pellum::platform::win {

// One Windows command line whose arguments a child's C runtime (and
// CommandLineToArgvW) splits back into exactly `argv`. Throws std::invalid_argument
// for an empty argv or a program name holding a double quote, which no Windows file
// name can.
std::wstring command_line(const std::vector<std::wstring>& argv);

}  // namespace pellum::platform::win
