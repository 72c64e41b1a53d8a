#pragma once
// The web engine's switches as the program lets them through.

#include <string>
#include <string_view>

namespace pellum::shell {

// `flags` (QTWEBENGINE_CHROMIUM_FLAGS, switches separated by blanks) without any
// remote-debugging switch: through one, anything on the machine could drive the
// page and call the bridge, which hands out the stored bot token.
std::string without_remote_debugging(std::string_view flags);

}  // namespace pellum::shell
