#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace pellum::platform {

// Moves `from` to `to` only when nothing stands at `to`: an existing file is never
// replaced. Returns std::errc::file_exists in that case, another error on failure.
std::error_code rename_no_replace(const std::filesystem::path& from, const std::filesystem::path& to);

// A stored file read whole. What stands at the path and is no regular file (a
// folder, a pipe, a device) is refused without being read, so that nothing blocks.
struct StoredFile {
    enum class State { read, missing, not_regular, failed };
    State state = State::missing;
    std::string bytes;
};
StoredFile read_stored_file(const std::filesystem::path& file);

// Creates `file` (nothing may stand there yet), writes `bytes` and flushes them to
// the disk before it returns, so that a rename of it can never stand as an empty file.
std::error_code write_new_file_flushed(const std::filesystem::path& file, std::string_view bytes);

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
