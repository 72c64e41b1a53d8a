#include "settings/user_settings.h"

#include <mutex>
#include <set>
#include <stdexcept>

#include "config/settings.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "services/log.h"
#include "services/white_space.h"
#include "settings/secret_protection.h"
#include "settings/settings_file.h"
#include "text/json_writer.h"

namespace pellum::settings {
namespace {

using json = nlohmann::ordered_json;
using State = LoadedSettings::State;

constexpr const char* kFileName = "user_settings.json";
constexpr const char* kDataFolderName = "Pellum_by_Dravo_Data";
constexpr const char* kFormerDataFolderName = "Pellum by Dravo_Data";

constexpr const char* kLockFileName = "user_settings.json.lock";
// Another instance holds the file only for one read and one write.
constexpr auto kLockWait = std::chrono::seconds(5);

// Every look at the file and every read-modify-write cycle hold this; writers
// also hold the lock file, which other instances of the program share.
std::recursive_mutex& file_lock() {
    static std::recursive_mutex m;
    return m;
}

std::filesystem::path data_folder() {
    const auto& configured = config::settings().APP_DATA_DIR;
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
    std::filesystem::remove(temp, ec);
    if (!std::filesystem::copy_file(former, temp, ec) || ec) {
        std::filesystem::remove(temp, ec);
        return;
    }
    const auto stamp = std::filesystem::last_write_time(former, ec);
    if (!ec) std::filesystem::last_write_time(temp, stamp, ec);
    if (platform::rename_no_replace(temp, target)) std::filesystem::remove(temp, ec);
}

bool truthy(const json& v) {
    if (v.is_null()) return false;
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number()) return v != 0;
    if (v.is_string()) return !v.get_ref<const std::string&>().empty();
    if (v.is_array() || v.is_object()) return !v.empty();
    return true;
}

std::string as_text(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number()) return v.dump();
    return {};
}

// Said once per path and process: every notification reads the settings again.
void tell_not_a_file(const std::filesystem::path& file) {
    static std::set<std::filesystem::path> told;  // under file_lock()
    if (!told.insert(file).second) return;
    services::catat_log(std::string(kNotAFileLine) + file.string() + "'.", "ERROR");
}

// The file as a reader or a writer starts from it.
LoadedSettings load(const std::filesystem::path& file) {
    LoadedSettings loaded = load_settings_file(file);
    if (loaded.state == State::not_a_file) tell_not_a_file(file);
    return loaded;
}

// Writes the changed object over the file; an unreadable file is first kept
// aside, and when it cannot be, nothing is written. What is no file is left alone.
bool write_settings(const std::filesystem::path& file, const LoadedSettings& loaded, text::JsonLayout layout) {
    if (loaded.state == State::not_a_file) return false;
    if (loaded.state == State::unreadable) {
        const auto kept = keep_aside(file);
        if (!kept) return false;
        services::catat_log("user_settings.json tidak terbaca; isinya disimpan sebagai " + kept->filename().string() +
                      " dan pengaturan disimpan ke file baru.",
                  "WARN");
    }
    return replace_file(file, text::write_ascii_json(loaded.object, layout));
}

// Said once per stored value: the listener and every notification read the
// settings again, and the line helps only the first time.
void tell_token_unreadable(const std::string& stored_form) {
    static std::string told;  // under file_lock()
    if (told == stored_form) return;
    told = stored_form;
    services::catat_log(kTokenUnreadableLine, "WARN");
}

std::unique_ptr<platform::FileLock> lock_for_writing(const std::filesystem::path& file) {
    return platform::lock_file(file.parent_path() / kLockFileName, kLockWait);
}

}  // namespace

std::filesystem::path get_user_data_path_local(std::string_view filename) {
    std::lock_guard lock(file_lock());
    const auto folder = data_folder();
    std::filesystem::create_directories(folder);  // throws when the folder cannot be made
    const auto target = folder / filename;
    std::error_code ec;
    if (!std::filesystem::exists(target, ec) && !ec)
        copy_from_former_folder(former_data_folder(folder) / filename, target);
    return target;
}

bool simpan_config_telegram(std::string_view token, std::string_view chat_id) {
    std::lock_guard lock(file_lock());
    const auto file = get_user_data_path_local(kFileName);
    const auto shared_lock = lock_for_writing(file);
    if (!shared_lock) return false;
    LoadedSettings loaded = load(file);
    json& data = loaded.object;
    const std::string_view trimmed_token = services::trim_white_space(token);
    data.erase("telegram_token");
    std::string stored;
    if (!trimmed_token.empty()) {
        stored = dpapi_encrypt_text(trimmed_token);
        if (stored.empty()) return false;  // never stored readable
    }
    data["telegram_token_enc"] = stored;
    data["telegram_chat_id"] = std::string(services::trim_white_space(chat_id));
    return write_settings(file, loaded, text::JsonLayout::indented_crlf);
}

TelegramSettings baca_config_telegram() {
    std::lock_guard lock(file_lock());
    try {
        const auto file = get_user_data_path_local(kFileName);
        const LoadedSettings loaded = load(file);
        if (loaded.state != State::object) return {};
        const json& data = loaded.object;
        const std::string chat_id(services::trim_white_space(data.contains("telegram_chat_id") ? as_text(data["telegram_chat_id"]) : ""));

        if (data.contains("telegram_token_enc") && truthy(data["telegram_token_enc"])) {
            const json& stored = data["telegram_token_enc"];
            if (!stored.is_string()) return {};
            const std::string& form = stored.get_ref<const std::string&>();
            TelegramSettings result{dpapi_decrypt_text(form), chat_id};
            if (result.token.empty()) tell_token_unreadable(form);
            // A sealed or plain token is moved into the protected form on the way.
            if (!result.token.empty() && !services::trim_white_space(form).starts_with("DPAPI:"))
                simpan_config_telegram(result.token, chat_id);
            return result;
        }
        if (data.contains("telegram_token") && truthy(data["telegram_token"])) {
            const json& legacy = data["telegram_token"];
            if (!legacy.is_string()) return {};
            TelegramSettings result{std::string(services::trim_white_space(legacy.get_ref<const std::string&>())), chat_id};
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
    const auto shared_lock = lock_for_writing(file);
    if (!shared_lock) return false;
    LoadedSettings loaded = load(file);
    loaded.object["theme"] = std::string(mode_tema);
    return write_settings(file, loaded, text::JsonLayout::one_line);
}

std::string baca_config_tema(std::string_view default_theme) {
    std::lock_guard lock(file_lock());
    try {
        const LoadedSettings loaded = load(get_user_data_path_local(kFileName));
        if (loaded.state == State::object && loaded.object.contains("theme")) {
            const json& theme = loaded.object["theme"];
            if (theme == "Dark" || theme == "Light" || theme == "System") return theme.get<std::string>();
        }
    } catch (...) {
    }
    return std::string(default_theme);
}

}  // namespace pellum::settings
