/*
 * Builds the user agent around a version text taken from the settings; when reading them throws,
 * an empty text is passed on instead, which selects the built-in version.
 */
#include "net/user_agent.h"

#include <cctype>

#include "config/settings.h"

namespace pellum::net {
namespace {

constexpr const char* fallback_version = "26.12.2";

std::string trimmed(std::string s) {
    // The unsigned char parameter keeps negative char values away from isspace, where they are
    // undefined.
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!s.empty() && blank(s.back())) s.pop_back();
    std::size_t first = 0;
    while (first < s.size() && blank(s[first])) ++first;
    return s.substr(first);
}

}  // namespace

std::string user_agent_for_version(std::string version) {
    if (version.empty()) version = fallback_version;
    // Trimming also removes a trailing line break, which must not end up inside a header value.
    version = trimmed(std::move(version));
    return "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) PellumByDravo/" +
           version + " Chrome/131.0.0.0 Safari/537.36";
}

std::string get_default_user_agent() {
    try {
        return user_agent_for_version(config::settings().APP_VERSION);
    } catch (const std::exception&) {
        return user_agent_for_version("");
    }
}

}  // namespace pellum::net
