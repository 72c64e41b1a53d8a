#pragma once
// Where the browser saves what it downloads, changed while it runs: a mission can
// have the browser download into a folder of its own, which nothing but the
// browser writes, and so know each file there for the browser's.

#include <filesystem>

#include "portal/browser_session.h"

namespace pellum::portal {

// From now on the browser saves its downloads in `folder` (which must exist),
// under the names it would give them, without asking. Raises what the driver
// raises when the browser refuses.
void arahkan_unduhan(BrowserSession& driver, const std::filesystem::path& folder);

}  // namespace pellum::portal
