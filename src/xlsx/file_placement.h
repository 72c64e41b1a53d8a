#pragma once
// Saving a file so that a failed save never leaves half a file at its target:
// the file is written beside the target under a hidden name, then moved into place.

#include <filesystem>
#include <functional>

namespace pellum::xlsx {

// What a save does when a file stands at the target.
enum class Existing { replace, keep };

// Calls `write` with the hidden path beside `target`, then moves that file to
// `target`. With Existing::keep an existing target is left alone and the save
// fails with std::errc::file_exists. Throws WriteError, or what `write` throws;
// on any failure the hidden file is removed.
void write_then_move(const std::filesystem::path& target, Existing existing,
                     const std::function<void(const std::filesystem::path&)>& write);

}  // namespace pellum::xlsx
