/*
 * Finds the user's folders, the running program's file and the temporary folder. The three
 * per-user lookups ask an environment variable first and fall back to the shell's known folder
 * when that gives no absolute path. Nothing is cached, so a changed variable shows at the next
 * call.
 */
#include "platform/folders.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <string>

namespace pellum::platform {
namespace {

std::optional<std::filesystem::path> absolute_env(const wchar_t* name) {
    std::wstring value(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
        // Zero covers both an unset and an empty variable.
        if (n == 0) return std::nullopt;
        if (n < value.size()) {
            value.resize(n);
            break;
        }
        // A value of 300 characters returns 301 here, and the second call then returns 300, which
        // is below 301 and ends the loop. It is a loop because the value may grow between two
        // calls.
        value.resize(n);  // n counts the terminator when the buffer was too small
    }
    std::filesystem::path path(value);
    // A relative value would depend on the current directory, so it counts as unset and the caller
    // falls back.
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

std::optional<std::filesystem::path> known_folder(REFKNOWNFOLDERID id) {
    PWSTR raw = nullptr;
    std::optional<std::filesystem::path> folder;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &raw)) && raw && raw[0])
        folder = std::filesystem::path(raw);
    // Runs on failure too: the shell's buffer is the caller's to free either way, and
    // CoTaskMemFree accepts null.
    CoTaskMemFree(raw);
    return folder;
}

}  // namespace

std::optional<std::filesystem::path> home_folder() {
    if (auto home = absolute_env(L"USERPROFILE")) return home;
    return known_folder(FOLDERID_Profile);
}

std::optional<std::filesystem::path> roaming_data_folder() {
    if (auto appdata = absolute_env(L"APPDATA")) return appdata;
    return known_folder(FOLDERID_RoamingAppData);
}

std::optional<std::filesystem::path> user_config_folder() {
    // Local, not roaming: what is kept here stays on this computer.
    if (auto local = absolute_env(L"LOCALAPPDATA")) return local;
    return known_folder(FOLDERID_LocalAppData);
}

std::optional<std::filesystem::path> program_file() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return std::nullopt;
        // A full buffer means a truncated name, and unlike GetEnvironmentVariableW this call does
        // not tell the size needed, hence the doubling.
        if (n < buffer.size()) {
            buffer.resize(n);
            return std::filesystem::path(buffer);
        }
        // The sizes run 260, 520 and so on up to 33280, the first at or above this bound; if that
        // is still too small, the search ends.
        if (buffer.size() >= 32768) return std::nullopt;
        buffer.resize(buffer.size() * 2);
    }
}

std::filesystem::path temporary_folder() {
    wchar_t buffer[MAX_PATH + 1];
    const DWORD n = GetTempPathW(MAX_PATH + 1, buffer);
    // Above MAX_PATH, n is a required size and the buffer holds no usable path.
    if (n == 0 || n > MAX_PATH) return std::filesystem::path(L"C:\\Windows\\Temp");
    return std::filesystem::path(std::wstring(buffer, n));
}

}  // namespace pellum::platform
