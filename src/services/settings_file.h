#pragma once
// Reading and replacing one JSON settings file.

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace pellum::services {

struct LoadedSettings {
    enum class State { missing, unreadable, object, not_object };
    State state = State::missing;
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
};

// The file's JSON object; a byte-order mark, broken UTF-8 or broken JSON is unreadable.
LoadedSettings load_settings_file(const std::filesystem::path& file);

// Writes `bytes` to a new file beside `file` and renames it over `file`: the old
// content stays whole until the new one is complete. False on any failure.
bool replace_file(const std::filesystem::path& file, const std::string& bytes);

}  // namespace pellum::services
