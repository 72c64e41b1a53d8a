#pragma once

#include <filesystem>
#include <system_error>

namespace pellum::platform {

// Moves `from` to `to` only when nothing stands at `to`: an existing file is never
// replaced. Returns std::errc::file_exists in that case, another error on failure.
std::error_code rename_no_replace(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace pellum::platform
