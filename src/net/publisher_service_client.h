#pragma once
// The client of the publisher's service: JSON calls with a fallback address and the
// update check against "/system/version".

#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include <nlohmann/json.hpp>

#include "net/compat_response.h"
#include "net/trusted_update_url.h"
#include "net/update_info.h"
#include "net/version_tuple.h"

namespace pellum::net {

class PublisherServiceClient {
public:
    // Reads the base addresses from the settings; never contacts the service.
    PublisherServiceClient();

    const std::string primary_api;   // without trailing "/"
    const std::string fallback_api;  // without trailing "/"; may be empty

    // The first response of the primary, then the fallback address, whatever its
    // status. Throws ConnectionError, worded by format_network_error after the
    // primary's failure, when no address answered. Only POST, PUT and PATCH send
    // `payload`.
    CompatResponse _call_api(const std::string& endpoint, std::string_view method = "GET",
                             const std::optional<nlohmann::ordered_json>& payload = std::nullopt) const;

    static VersionTuple _parse_version_tuple(std::string_view version_str) { return parse_version_tuple(version_str); }
    static bool is_trusted_update_url(std::string_view url) { return net::is_trusted_update_url(url); }

    // Never throws: a failure becomes `success` false with a message.
    UpdateInfo cek_update_detail() const;
    // (true, latest version, installer link) when an update is available, else (false, "", "").
    std::tuple<bool, std::string, std::string> cek_update() const;
};

}  // namespace pellum::net
