/*
 * Keeps the Telegram settings and the theme in one JSON file. Readers and savers alike resolve its
 * path and load it under one lock; a saver then changes its own keys and replaces the file whole,
 * so the other keys survive. Resolving the path may first copy the file over from the former
 * folder. Reading the Telegram settings can write as well: a token not yet in protected form is
 * saved again.
 */
#include "services/user_settings.h"

#include <mutex>
#include <stdexcept>

#include "config/settings.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "services/secret_protection.h"
#include "services/settings_file.h"
#include "services/white_space.h"
#include "text/json_writer.h"

namespace pellum::services {
namespace {

using json = nlohmann::ordered_json;
using State = LoadedSettings::State;

constexpr const char* kFileName = "user_settings.json";
constexpr const char* kDataFolderName = "Pellum_by_Dravo_Data";
constexpr const char* kFormerDataFolderName = "Pellum by Dravo_Data";

// Every look at the file and every read-modify-write cycle hold this.
std::recursive_mutex& file_lock() {
    // Recursive because the calls nest: baca_config_telegram holds it while calling
    // simpan_config_telegram, which takes it again and calls get_user_data_path_local, which takes
    // it a third time.
    static std::recursive_mutex m;
    return m;
}

std::filesystem::path data_folder() {
    const auto& configured = config::settings().APP_DATA_DIR;
    // A configured folder is used as it stands, without kDataFolderName added.
    if (!configured.empty()) return configured;
    const auto roaming = platform::roaming_data_folder();
    if (!roaming) throw std::runtime_error("Folder data pengguna tidak diketahui.");
    return *roaming / kDataFolderName;
}

// The earlier installation's folder sat beside ours, its name with blanks.
std::filesystem::path former_data_folder(const std::filesystem::path& data) {
    return data.parent_path() / kFormerDataFolderName;
}

// Copies through a temporary file, so that a copy cut short never stands as the file.
void copy_from_former_folder(const std::filesystem::path& former, const std::filesystem::path& target) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(former, ec)) return;
    const auto temp = target.parent_path() / (target.filename().string() + ".copy");
    // A leftover from an interrupted copy would make copy_file fail, since by default it does not
    // overwrite.
    std::filesystem::remove(temp, ec);
    if (!std::filesystem::copy_file(former, temp, ec) || ec) {
        std::filesystem::remove(temp, ec);
        return;
    }
    // The copy keeps the time stamp of the original; failing to read or set it does not stop the
    // copy.
    const auto stamp = std::filesystem::last_write_time(former, ec);
    if (!ec) std::filesystem::last_write_time(temp, stamp, ec);
    if (platform::rename_no_replace(temp, target)) std::filesystem::remove(temp, ec);
}

// Tells whether a stored value counts as present. Null, false, 0, "" and empty arrays or objects
// do not, so an empty telegram_token_enc lets the reader go on to telegram_token.
bool truthy(const json& v) {
    if (v.is_null()) return false;
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number()) return v != 0;
    if (v.is_string()) return !v.get_ref<const std::string&>().empty();
    if (v.is_array() || v.is_object()) return !v.empty();
    return true;
}

// A chat id may be stored as a JSON number: -100123 becomes "-100123". Null, booleans, arrays and
// objects give an empty text.
std::string as_text(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number()) return v.dump();
    return {};
}

// The object a writer starts from; a JSON value that is no object stops the writer.
json object_to_update(const std::filesystem::path& file) {
    // A missing or unreadable file yields an empty object, and the writer goes on from there.
    LoadedSettings loaded = load_settings_file(file);
    if (loaded.state == State::not_object) throw std::runtime_error("Isi user_settings.json bukan objek JSON.");
    return std::move(loaded.object);
}

}  // namespace

std::filesystem::path get_user_data_path_local(std::string_view filename) {
    std::lock_guard lock(file_lock());
    const auto folder = data_folder();
    std::filesystem::create_directories(folder);  // throws when the folder cannot be made
    const auto target = folder / filename;
    std::error_code ec;
    // The former folder is consulted only when the target is known to be absent; if the check
    // itself fails, nothing is copied.
    if (!std::filesystem::exists(target, ec) && !ec)
        copy_from_former_folder(former_data_folder(folder) / filename, target);
    return target;
}

// Failure has two forms: false when protecting the token or replacing the file fails, an exception
// when the data folder is unknown or the file holds JSON that is no object.
bool simpan_config_telegram(std::string_view token, std::string_view chat_id) {
    std::lock_guard lock(file_lock());
    const auto file = get_user_data_path_local(kFileName);
    json data = object_to_update(file);
    const std::string_view trimmed_token = trim_white_space(token);
    // The readable token goes even when the new one is empty; otherwise the reader would fall back
    // on it and bring a cleared token back.
    data.erase("telegram_token");
    std::string stored;
    if (!trimmed_token.empty()) {
        stored = dpapi_encrypt_text(trimmed_token);
        if (stored.empty()) return false;  // never stored readable
    }
    // Clearing the token stores "", which truthy() counts as absent.
    data["telegram_token_enc"] = stored;
    data["telegram_chat_id"] = std::string(trim_white_space(chat_id));
    return replace_file(file, text::write_ascii_json(data, text::JsonLayout::indented_crlf));
}

TelegramSettings baca_config_telegram() {
    std::lock_guard lock(file_lock());
    try {
        const auto file = get_user_data_path_local(kFileName);
        const LoadedSettings loaded = load_settings_file(file);
        if (loaded.state != State::object) return {};
        const json& data = loaded.object;
        const std::string chat_id(trim_white_space(data.contains("telegram_chat_id") ? as_text(data["telegram_chat_id"]) : ""));

        if (data.contains("telegram_token_enc") && truthy(data["telegram_token_enc"])) {
            const json& stored = data["telegram_token_enc"];
            // A value of another type ends the search here; telegram_token is not tried.
            if (!stored.is_string()) return {};
            const std::string& form = stored.get_ref<const std::string&>();
            TelegramSettings result{dpapi_decrypt_text(form), chat_id};
            // A sealed or plain token is moved into the protected form on the way.
            if (!result.token.empty() && !trim_white_space(form).starts_with("DPAPI:"))
                simpan_config_telegram(result.token, chat_id);
            return result;
        }
        if (data.contains("telegram_token") && truthy(data["telegram_token"])) {
            const json& legacy = data["telegram_token"];
            if (!legacy.is_string()) return {};
            TelegramSettings result{std::string(trim_white_space(legacy.get_ref<const std::string&>())), chat_id};
            // When this save returns false the old file is still in place, the settings are
            // returned all the same, and the next read tries again.
            simpan_config_telegram(result.token, chat_id);
            return result;
        }
        return {};
    } catch (...) {
        return {};
    }
}

bool simpan_config_tema(std::string_view mode_tema) {
    std::lock_guard lock(file_lock());
    const auto file = get_user_data_path_local(kFileName);
    json data = object_to_update(file);
    // Stored unchecked; baca_config_tema takes only "Dark", "Light" and "System" and answers with
    // its default for anything else.
    data["theme"] = std::string(mode_tema);
    // The last saver sets the layout of the whole file: one line here, indented after
    // simpan_config_telegram. Both load alike.
    return replace_file(file, text::write_ascii_json(data, text::JsonLayout::one_line));
}

std::string baca_config_tema(std::string_view default_theme) {
    std::lock_guard lock(file_lock());
    try {
        const LoadedSettings loaded = load_settings_file(get_user_data_path_local(kFileName));
        if (loaded.state == State::object && loaded.object.contains("theme")) {
            const json& theme = loaded.object["theme"];
            // The match is exact, case included, and a value that is no string equals none of the
            // three.
            if (theme == "Dark" || theme == "Light" || theme == "System") return theme.get<std::string>();
        }
    } catch (...) {
    }
    return std::string(default_theme);
}

}  // namespace pellum::services
