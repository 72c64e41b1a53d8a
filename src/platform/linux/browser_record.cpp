#include "platform/browser_record.h"

namespace pellum::platform {

// The browser program answers `--version` itself on Linux.
std::optional<std::string> recorded_browser_version() { return std::nullopt; }

bool browser_answers_version() { return true; }

std::string_view driver_build_platform() { return "linux64"; }

}  // namespace pellum::platform
