#include "platform/folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace pellum::platform {
namespace {

std::optional<std::filesystem::path> absolute_env(const char* name) {
    const char* value = std::getenv(name);
    // Unset, empty and relative values count as absent, so callers go on to their fallback.
    if (!value || value[0] != '/') return std::nullopt;
    return std::filesystem::path(value);
}

}  // namespace

std::optional<std::filesystem::path> home_folder() {
    if (auto home = absolute_env("HOME")) return home;
    // HOME can be missing, for instance in a service, so the account's passwd entry is asked next.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
        return std::filesystem::path(pw->pw_dir);
    return std::nullopt;
}

std::optional<std::filesystem::path> roaming_data_folder() {
    if (auto data = absolute_env("XDG_DATA_HOME")) return data;
    if (auto home = home_folder()) return *home / ".local" / "share";
    return std::nullopt;
}

std::optional<std::filesystem::path> user_config_folder() {
    if (auto config = absolute_env("XDG_CONFIG_HOME")) return config;
    if (auto home = home_folder()) return *home / ".config";
    return std::nullopt;
}

std::optional<std::filesystem::path> program_file() {
    std::error_code ec;
    // The kernel keeps this link to the executable, so the result depends neither on argv[0] nor
    // on the working folder.
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    return exe;
}

std::filesystem::path temporary_folder() {
    if (auto tmp = absolute_env("TMPDIR")) return *tmp;
    return "/tmp";
}

}  // namespace pellum::platform
