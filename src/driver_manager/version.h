#pragma once
// Browser and driver versions: MAJOR.MINOR.BUILD.PATCH. Internal to driver_manager.

#include <array>
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace pellum::driver_manager {

struct Version {
    std::array<int, 4> parts{};

    int major() const { return parts[0]; }
    // "156.0.8078": how the versions index keys its builds.
    std::string build_key() const;
    // "156.0.8078.159"
    std::string text() const;
    auto operator<=>(const Version&) const = default;
};

// The first four-part version in `text` ("Chromium 156.0.8078.159 built on ...").
std::optional<Version> find_version(std::string_view text);

// `text` when it is a four-part version and nothing else.
std::optional<Version> parse_version(std::string_view text);

}  // namespace pellum::driver_manager
