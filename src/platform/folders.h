#pragma once
// Where the user's folders and the running program live.

#include <filesystem>
#include <optional>

namespace pellum::platform {

// The user's home folder; none when it cannot be determined.
std::optional<std::filesystem::path> home_folder();
// The per-user folder for application data that follows the user (APPDATA on Windows).
std::optional<std::filesystem::path> roaming_data_folder();
// The per-user configuration folder; holds what must not sit beside the data (keys).
std::optional<std::filesystem::path> user_config_folder();
// Absolute path of the running program file; none when the system will not say.
std::optional<std::filesystem::path> program_file();
// The user's folder for temporary files (TMPDIR or /tmp; GetTempPathW on Windows).
std::filesystem::path temporary_folder();

}  // namespace pellum::platform
