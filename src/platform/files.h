#pragma once

#include <cstddef>
#include <filesystem>
#include <system_error>

namespace pellum::platform {

// Moves `from` to `to` only when nothing stands at `to`: an existing file is never
// replaced. Returns std::errc::file_exists in that case, another error on failure.
std::error_code rename_no_replace(const std::filesystem::path& from, const std::filesystem::path& to);

// How long a file name and a whole path may be on this system, counted both in
// UTF-8 bytes and in UTF-16 units (each system counts one of them).
struct PathLimits {
    std::size_t name_bytes;
    std::size_t name_utf16;
    std::size_t path_bytes;
    std::size_t path_utf16;
};
PathLimits path_limits();

// True where the file system takes two names that differ only in case for one.
bool file_names_ignore_case();

}  // namespace pellum::platform
