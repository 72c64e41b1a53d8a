#pragma once
// user_settings.json in the data folder: the theme and the Telegram settings.
// Nothing is cached: every call reads the file anew, every save rewrites it whole
// (through a temporary file, so that a failed write leaves the old one intact).
// Saves hold user_settings.json.lock beside it, shared with other instances of
// the program; one that cannot have it within seconds fails. An unreadable file
// (broken JSON or a JSON value that is no object) is kept aside under a name with
// the time before a save writes a new one.

#include <filesystem>
#include <string>
#include <string_view>

namespace pellum::settings {

struct TelegramSettings {
    std::string token;
    std::string chat_id;
    bool configured() const { return !token.empty() && !chat_id.empty(); }
};

// The full path of `filename` in the data folder, created if missing; a file found
// only in the former data folder is first copied over once.
std::filesystem::path get_user_data_path_local(std::string_view filename);

// Stores the token protected and the chat id, both trimmed. False when the token
// cannot be protected (nothing is written) or the file cannot be written. Throws
// when the data folder cannot be made.
bool simpan_config_telegram(std::string_view token, std::string_view chat_id);
// (token, chat id), or two empty texts when no token is stored or on any failure.
// A token found in a readable form is stored protected on the way. A stored token
// that cannot be turned back (its key lost or replaced, another user's) reads as
// empty beside the chat id, and kTokenUnreadableLine is logged once for it.
TelegramSettings baca_config_telegram();

inline constexpr const char* kTokenUnreadableLine =
    "Token Telegram yang tersimpan tidak dapat dibuka karena kunci enkripsinya hilang atau berganti, silakan isi "
    "ulang token Telegram.";

// A folder, a pipe or a device where user_settings.json should be: reads give the
// defaults, saves fail, and this line (with the path) is logged once.
inline constexpr const char* kNotAFileLine =
    "Pengaturan tidak dapat dibaca maupun disimpan: di tempat user_settings.json ada sesuatu yang bukan berkas "
    "biasa (folder, pipa atau perangkat). Pindahkan atau hapus '";

// Stores the theme as given. False when the file cannot be written; throws as above.
bool simpan_config_tema(std::string_view mode_tema);
// "Dark", "Light" or "System" from the file, else `default_theme`.
std::string baca_config_tema(std::string_view default_theme = "System");

}  // namespace pellum::settings
