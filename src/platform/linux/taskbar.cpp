#include "platform/taskbar.h"

namespace pellum::platform {

// Linux desktops group windows by the desktop file name, which the window toolkit sets.
bool set_taskbar_identity(const std::string&) { return false; }

}  // namespace pellum::platform
