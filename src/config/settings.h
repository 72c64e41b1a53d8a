#pragma once
// The process-wide settings, set up once at start. Only PROGRESS_TEXT changes
// afterwards (progress_text.h).

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace pellum::config {

struct Settings {
    std::string APP_VERSION;
    std::string COMPANY_NAME;
    std::string APP_NAME_MARKETING;
    std::string WA_ADMIN;
    std::string WA_PESAN_DEFAULT;
    std::string DRAVO_API_BASE_URL;
    std::string DRAVO_API_FALLBACK_URL;
    std::array<std::string, 4> ALLOWED_DRAVO_DOMAINS;
    std::string APPEARANCE_MODE;
    std::string COLOR_THEME;
    std::string PORTAL_BASE_URL;  // scheme, host and port that every portal address shares
    std::string URL_LOGIN;
    std::string URL_INPUT_TAX;
    std::string URL_SPECIAL_INPUT_TAX;
    std::string URL_EBUPOT_ISSUED;
    int BATAS_WAKTU_REFRESH = 0;
    std::array<std::string, 6> REQUIRED_COLUMNS;
    std::filesystem::path USER_HOME;
    std::filesystem::path DOWNLOADS_DIR;
    std::filesystem::path FOLDER_DOWNLOAD;
    std::filesystem::path APP_DATA_DIR;
    std::filesystem::path PATH_FULL_LOG;
    std::string TELEGRAM_API_BASE;
    std::string SUPPORT_CHAT_URL;  // click-to-chat address; the number follows after "/"
    std::filesystem::path CHROMIUM_PATH;      // empty: looked up
    std::filesystem::path CHROMEDRIVER_PATH;  // empty: provisioned, then looked up
    std::string CHROMEDRIVER_INDEX_URL;       // the versions index the driver is provisioned from
};

// Reads one environment variable; none when it is absent.
using Environment = std::function<std::optional<std::string>(const char* name)>;
Environment process_environment();

// What the settings need of the user's machine.
struct UserFolders {
    std::optional<std::filesystem::path> home;
    std::optional<std::filesystem::path> roaming_data;
    std::filesystem::path working;
};
UserFolders current_user_folders();

// Builds the settings from the environment and the user's folders; touches no file.
Settings make_settings(const Environment& env, const UserFolders& folders);

// Creates the output and the data folder with every missing folder above them;
// failures are ignored (the writers meet them at their own step).
void create_folders(const Settings& settings);

// Trims blanks from both ends, then every trailing "/".
std::string clean_base_address(std::string value);

// The process-wide settings; the first call sets them up from the environment
// and creates the folders.
const Settings& settings();

// Replaces the process-wide settings; for start-up and tests, before other threads run.
void install_settings(Settings replacement);

}  // namespace pellum::config
