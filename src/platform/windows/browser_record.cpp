/*
 * Looks up the browser's version in the registry, trying kPlaces in order and returning the first
 * non-empty text as UTF-8. A missing key, a value of another type and a failed read all count as
 * no answer, and the search moves on.
 */
#include "platform/browser_record.h"

#include <windows.h>

#include <cwchar>

#include "platform/windows/wide_text.h"

namespace pellum::platform {
namespace {

struct RecordPlace {
    HKEY root;
    const wchar_t* key;
};

// The updater writes the running version here for each user; a machine-wide
// install keeps it under HKLM too, and Chromium builds use their own key.
const RecordPlace kPlaces[] = {
    {HKEY_CURRENT_USER, L"Software\\Google\\Chrome\\BLBeacon"},
    {HKEY_LOCAL_MACHINE, L"Software\\Google\\Chrome\\BLBeacon"},
    {HKEY_CURRENT_USER, L"Software\\Chromium\\BLBeacon"},
};

std::optional<std::wstring> read_text(const RecordPlace& place, const wchar_t* name) {
    DWORD bytes = 0;
    if (RegGetValueW(place.root, place.key, name, RRF_RT_REG_SZ, nullptr, nullptr, &bytes) != ERROR_SUCCESS)
        return std::nullopt;
    // The first call gave the size in bytes. "1.2" with its terminator takes 8, so the buffer gets
    // 8 / 2 + 1 = 5 characters.
    std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    if (RegGetValueW(place.root, place.key, name, RRF_RT_REG_SZ, nullptr, text.data(), &bytes) != ERROR_SUCCESS)
        return std::nullopt;
    // Cuts the terminator and the spare characters, which would otherwise count as part of the
    // version.
    text.resize(std::wcslen(text.c_str()));
    return text;
}

}  // namespace

std::optional<std::string> recorded_browser_version() {
    for (const auto& place : kPlaces)
        if (auto version = read_text(place, L"version"); version && !version->empty()) return win::to_utf8(*version);
    return std::nullopt;
}

bool browser_answers_version() { return false; }

std::string_view driver_build_platform() {
#ifdef _WIN64
    return "win64";
#else
    return "win32";
#endif
}

}  // namespace pellum::platform
