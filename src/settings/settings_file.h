#pragma once
// Reading and replacing one JSON settings file.

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace pellum::settings {

struct LoadedSettings {
    enum class State { missing, unreadable, object, not_a_file };
    State state = State::missing;
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
};

// The file's JSON object; a byte-order mark, broken UTF-8, broken JSON, a JSON
// value that is no object or nesting deeper than any settings file has
// (kMaxSettingsDepth) is unreadable. A folder, a pipe or a device at the path is
// not_a_file and is never opened for reading.
LoadedSettings load_settings_file(const std::filesystem::path& file);

// Objects and arrays inside each other, the file's own object counted.
inline constexpr int kMaxSettingsDepth = 32;

// Moves an unreadable file out of the way to a name beside it that carries the
// time (UTC), "user_settings.rusak-20260630-081500.json", so that a save never
// writes over what may still be rescued. The new name, or none when it could not
// be moved.
std::optional<std::filesystem::path> keep_aside(const std::filesystem::path& file);

// Writes `bytes` to a new file beside `file`, flushes it to the disk and renames it
// over `file`: the old content stays whole until the new one is complete and
// stored. False on any failure.
bool replace_file(const std::filesystem::path& file, const std::string& bytes);

}  // namespace pellum::settings
