#include "config/settings.h"

#include <cstdlib>
#include <memory>
#include <mutex>
#include <system_error>

#include "platform/folders.h"

namespace pellum::config {
namespace {

constexpr const char* kDefaultApiBase = "https://api.dravo.id/api/pellum";
constexpr const char* kDefaultPortal = "https://coretaxdjp.pajak.go.id";
constexpr const char* kDefaultTelegram = "https://api.telegram.org";
constexpr const char* kDefaultSupportChat = "https://wa.me";
constexpr const char* kDefaultDriverIndex =
    "https://googlechromelabs.github.io/chrome-for-testing/latest-patch-versions-per-build-with-downloads.json";

// Compares plain characters, so the result does not depend on the locale and bytes above 127 are
// fine.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string trim(std::string value) {
    std::size_t b = 0, e = value.size();
    while (b < e && is_blank(value[b])) ++b;
    while (e > b && is_blank(value[e - 1])) --e;
    return value.substr(b, e - b);
}

// A path setting of our own: absent or blank means "use the default".
std::optional<std::filesystem::path> path_override(const Environment& env, const char* name) {
    auto value = env(name);
    if (!value) return std::nullopt;
    auto cleaned = trim(*value);
    if (cleaned.empty()) return std::nullopt;
    return std::filesystem::path(cleaned);
}

// A value that is blank or only slashes counts as absent and takes the fallback.
std::string address_or(const Environment& env, const char* name, const char* fallback) {
    auto value = env(name);
    auto cleaned = value ? clean_base_address(*value) : std::string();
    return cleaned.empty() ? std::string(fallback) : cleaned;
}

// Created on first use, so it also works for a call made while other globals are still being set
// up. Null until a copy is stored.
std::unique_ptr<Settings>& installed() {
    static std::unique_ptr<Settings> s;
    return s;
}
std::once_flag& set_up_once() {
    static std::once_flag flag;
    return flag;
}

}  // namespace

std::string clean_base_address(std::string value) {
    // Blanks go first: in "host/base// " the last space would otherwise hide the slashes. What is
    // left is "host/base".
    value = trim(std::move(value));
    while (!value.empty() && value.back() == '/') value.pop_back();
    return value;
}

Environment process_environment() {
    // Keeps absent and empty apart, which make_settings relies on. The value is copied because a
    // later change of the environment may overwrite what getenv points to.
    return [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (!value) return std::nullopt;
        return std::string(value);
    };
}

UserFolders current_user_folders() {
    UserFolders f;
    f.home = platform::home_folder();
    f.roaming_data = platform::roaming_data_folder();
    std::error_code ec;
    f.working = std::filesystem::current_path(ec);
    return f;
}

Settings make_settings(const Environment& env, const UserFolders& folders) {
    Settings s;
    s.APP_VERSION = "26.12.2";
    s.COMPANY_NAME = "";
    s.APP_NAME_MARKETING = "Pellum by Dravo";
    s.WA_ADMIN = PELLUM_WA_ADMIN;
    s.WA_PESAN_DEFAULT = "Halo Admin Dravo, saya butuh bantuan terkait Pellum by Dravo.";

    // Present but empty is empty; only an absent variable takes the default.
    auto base = env("DRAVO_API_BASE_URL");
    s.DRAVO_API_BASE_URL = clean_base_address(base ? *base : std::string(kDefaultApiBase));
    auto fallback = env("DRAVO_API_FALLBACK_URL");
    s.DRAVO_API_FALLBACK_URL = fallback ? clean_base_address(*fallback) : std::string();

    s.ALLOWED_DRAVO_DOMAINS = {"dravo.id", "api.dravo.id", "www.dravo.id", "download.dravo.id"};
    s.APPEARANCE_MODE = "System";
    s.COLOR_THEME = "blue";
    s.PORTAL_BASE_URL = address_or(env, "PELLUM_PORTAL_URL", kDefaultPortal);
    s.URL_LOGIN = s.PORTAL_BASE_URL + "/identityproviderportal/Account/Login";
    s.URL_INPUT_TAX = s.PORTAL_BASE_URL + "/e-invoice-portal/id-ID/input-tax";
    s.URL_SPECIAL_INPUT_TAX = s.PORTAL_BASE_URL + "/e-invoice-portal/id-ID/special-input-tax";
    s.URL_EBUPOT_ISSUED = s.PORTAL_BASE_URL + "/withholding-slips-portal/id-ID/ebupotbpu/issued";
    s.BATAS_WAKTU_REFRESH = 1500;
    s.REQUIRED_COLUMNS = {"NomorFaktur", "MasaAsal", "TahunAsal", "MasaTujuan", "TahunTujuan", "Aksi"};

    s.USER_HOME = folders.home.value_or(std::filesystem::path());
    // "Downloads" by name: a download folder the desktop has moved elsewhere is not followed.
    s.DOWNLOADS_DIR = folders.home ? *folders.home / "Downloads" : folders.working;
    s.FOLDER_DOWNLOAD =
        path_override(env, "PELLUM_OUTPUT_DIR").value_or(s.DOWNLOADS_DIR / "Pellum_by_Dravo_Hasil");
    // Without a roaming folder the data stays beside the working folder.
    s.APP_DATA_DIR = path_override(env, "PELLUM_DATA_DIR")
                         .value_or(folders.roaming_data.value_or(folders.working) / "Pellum_by_Dravo_Data");
    s.PATH_FULL_LOG = s.APP_DATA_DIR / "SystemLog.txt";

    s.TELEGRAM_API_BASE = address_or(env, "PELLUM_TELEGRAM_API_BASE", kDefaultTelegram);
    s.SUPPORT_CHAT_URL = address_or(env, "PELLUM_SUPPORT_CHAT_URL", kDefaultSupportChat);
    s.CHROMIUM_PATH = path_override(env, "PELLUM_CHROMIUM").value_or(std::filesystem::path());
    s.CHROMEDRIVER_PATH = path_override(env, "PELLUM_CHROMEDRIVER").value_or(std::filesystem::path());
    s.CHROMEDRIVER_INDEX_URL = address_or(env, "PELLUM_CHROMEDRIVER_INDEX_URL", kDefaultDriverIndex);
    return s;
}

// Errors are dropped on purpose of the error codes: a folder that cannot be checked or made does
// not throw, and the other one is still tried.
void create_folders(const Settings& s) {
    for (const auto& folder : {s.FOLDER_DOWNLOAD, s.APP_DATA_DIR}) {
        std::error_code ec;
        if (!std::filesystem::exists(folder, ec) && !ec) std::filesystem::create_directories(folder, ec);
    }
}

const Settings& settings() {
    // Threads that arrive during the first call wait until the copy is stored. If building it
    // throws, the next call tries again.
    std::call_once(set_up_once(), [] {
        if (installed()) return;
        auto s = std::make_unique<Settings>(make_settings(process_environment(), current_user_folders()));
        create_folders(*s);
        installed() = std::move(s);
    });
    return *installed();
}

void install_settings(Settings replacement) {
    // Uses up the flag with an empty step, so a later settings() call neither builds the defaults
    // nor creates their folders. The folders of the replacement are left to the caller.
    std::call_once(set_up_once(), [] {});
    installed() = std::make_unique<Settings>(std::move(replacement));
}

}  // namespace pellum::config
