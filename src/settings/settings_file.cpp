#include "settings/settings_file.h"

#include <chrono>
#include <cstdio>
#include <random>

#include "platform/files.h"

namespace pellum::settings {
namespace {
// Thrown out of the parser callback to abandon the parse. It is not a nlohmann exception, so it
// needs its own handler.
struct TooDeep {};
}  // namespace

LoadedSettings load_settings_file(const std::filesystem::path& file) {
    LoadedSettings loaded;
    const platform::StoredFile stored = platform::read_stored_file(file);
    switch (stored.state) {
        case platform::StoredFile::State::missing: return loaded;
        case platform::StoredFile::State::not_regular: loaded.state = LoadedSettings::State::not_a_file; return loaded;
        case platform::StoredFile::State::failed: loaded.state = LoadedSettings::State::unreadable; return loaded;
        case platform::StoredFile::State::read: break;
    }
    loaded.state = LoadedSettings::State::unreadable;
    const std::string& bytes = stored.bytes;
    if (bytes.starts_with("\xEF\xBB\xBF")) return loaded;
    try {
        const auto not_too_deep = [](int depth, nlohmann::ordered_json::parse_event_t, nlohmann::ordered_json&) {
            if (depth >= kMaxSettingsDepth) throw TooDeep();  // depth counts from 0
            return true;
        };
        auto value = nlohmann::ordered_json::parse(bytes, not_too_deep);
        if (!value.is_object()) return loaded;
        loaded.object = std::move(value);
        loaded.state = LoadedSettings::State::object;
    } catch (const nlohmann::json::exception&) {
    } catch (const TooDeep&) {
    }
    return loaded;
}

std::optional<std::filesystem::path> keep_aside(const std::filesystem::path& file) {
    using namespace std::chrono;
    const auto now = floor<seconds>(system_clock::now());
    const year_month_day day{floor<days>(now)};
    const hh_mm_ss time{now - floor<days>(now)};
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02u%02u-%02ld%02ld%02ld", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()),
                  static_cast<long>(time.hours().count()), static_cast<long>(time.minutes().count()),
                  static_cast<long>(time.seconds().count()));
    const std::string stem = file.stem().string() + ".rusak-" + stamp;
    // The first try has no suffix, later ones add "-1" to "-99", so files set aside within the
    // same second get different names.
    for (int n = 0; n < 100; ++n) {
        const auto target = file.parent_path() /
                            (stem + (n ? "-" + std::to_string(n) : std::string()) + file.extension().string());
        const std::error_code ec = platform::rename_no_replace(file, target);
        if (!ec) return target;
        // Only a taken name is worth another try; a different error would not go away with a new
        // suffix.
        if (ec != std::errc::file_exists) return std::nullopt;
    }
    return std::nullopt;
}

bool replace_file(const std::filesystem::path& file, const std::string& bytes) {
    std::random_device random;
    const auto temp = file.parent_path() / (file.filename().string() + ".tmp-" + std::to_string(random()));
    std::error_code ec;
    if (platform::write_new_file_flushed(temp, bytes)) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace pellum::settings
