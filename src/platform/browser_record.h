#pragma once
// What the system records about the installed browser, read without starting it
// (chrome.exe has no console: asked for its version it opens a window instead).

#include <optional>
#include <string>
#include <string_view>

namespace pellum::platform {

// The version the installed browser keeps in the system's settings: on Windows the
// value its updater writes into the registry ("120.0.6099.71"). None where the
// system keeps no such record (Linux) or no browser recorded one.
std::optional<std::string> recorded_browser_version();

// True where the browser program prints its version when asked with `--version`
// (Linux); chrome.exe opens a window instead.
bool browser_answers_version();

// The name under which driver builds for this program's system are published:
// "linux64", "win64" or "win32".
std::string_view driver_build_platform();

}  // namespace pellum::platform
