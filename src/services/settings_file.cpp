/*
 * Loads a settings file as a state with an object, and replaces one through a temporary file. The
 * loader sets the state to unreadable before it opens the file, so every early return after that
 * already carries the right state. The object stays empty unless parsing yields one.
 */
#include "services/settings_file.h"

#include <fstream>
#include <random>
#include <sstream>

namespace pellum::services {

LoadedSettings load_settings_file(const std::filesystem::path& file) {
    LoadedSettings loaded;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return loaded;
    loaded.state = LoadedSettings::State::unreadable;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    // An empty file ends here too, because inserting no characters sets the stream's failbit.
    if (!in || !(text << in.rdbuf())) return loaded;
    const std::string bytes = text.str();
    // The JSON parser would skip this mark, so it has to be caught first.
    if (bytes.starts_with("\xEF\xBB\xBF")) return loaded;
    try {
        auto value = nlohmann::ordered_json::parse(bytes);
        if (!value.is_object()) {
            loaded.state = LoadedSettings::State::not_object;
            return loaded;
        }
        loaded.object = std::move(value);
        loaded.state = LoadedSettings::State::object;
    } catch (const nlohmann::json::exception&) {
    }
    return loaded;
}

bool replace_file(const std::filesystem::path& file, const std::string& bytes) {
    std::random_device random;
    // The same folder keeps the rename within one file system; the random suffix keeps two writers
    // off one temporary file.
    const auto temp = file.parent_path() / (file.filename().string() + ".tmp-" + std::to_string(random()));
    std::error_code ec;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();  // a full disk may show only here
        if (out.fail()) {
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace pellum::services
