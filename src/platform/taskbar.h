#pragma once

#include <string>

namespace pellum::platform {

// Names the process to the desktop's taskbar, so that its windows group under one
// button with the program's own icon instead of the host process's. Call before the
// first window is shown. True when the desktop took the name; false where the
// desktop has no such setting (Linux) or refused it.
bool set_taskbar_identity(const std::string& app_id);

}  // namespace pellum::platform
