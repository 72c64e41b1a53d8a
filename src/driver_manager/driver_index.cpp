/*
 * Walks the parsed index from the browser's build down to one download for the platform, and
 * throws at the first step that is absent or of the wrong type. Each level is read through one
 * lookup that yields null for a bad shape, so an unexpected index ends in a readable error.
 */
#include "driver_manager/driver_index.h"

#include <nlohmann/json.hpp>

#include "driver_manager/driver_manager_error.h"

namespace pellum::driver_manager {
namespace {

// The result points into `object`, which has to outlive it; an array, string or number counts as
// having no members.
const nlohmann::json* member(const nlohmann::json& object, const char* name) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

}  // namespace

DriverDownload find_driver_download(std::string_view index_json, const Version& browser, std::string_view platform) {
    // With exceptions off, a syntax error gives a discarded value instead of a throw.
    const auto index = nlohmann::json::parse(index_json, nullptr, false);
    if (index.is_discarded()) throw DriverManagerError("the driver index is not JSON");
    const auto* builds = member(index, "builds");
    if (!builds || !builds->is_object()) throw DriverManagerError("the driver index has no builds");
    const std::string key = browser.build_key();
    // Browser 156.0.8078.159 looks up "156.0.8078", so the driver's patch number may differ from
    // the browser's.
    const auto* build = member(*builds, key.c_str());
    if (!build) throw DriverManagerError("the driver index has no entry for browser build " + key);

    const auto* version_text = member(*build, "version");
    const auto version = version_text && version_text->is_string()
                             ? parse_version(version_text->get<std::string>())
                             : std::nullopt;
    if (!version) throw DriverManagerError("the driver index gives no plain version for build " + key);

    const auto* downloads = member(*build, "downloads");
    const auto* drivers = downloads ? member(*downloads, "chromedriver") : nullptr;
    if (drivers && drivers->is_array()) {
        for (const auto& d : *drivers) {
            const auto* name = member(d, "platform");
            const auto* url = member(d, "url");
            // The first complete match wins; entries with a missing or non-string field are passed
            // over.
            if (name && name->is_string() && *name == platform && url && url->is_string())
                return {*version, url->get<std::string>()};
        }
    }
    throw DriverManagerError("the driver index has no " + std::string(platform) + " driver for build " + key);
}

}  // namespace pellum::driver_manager
