/*
 * Decides whether a driver address may be fetched, by comparing it with the index address it
 * belongs to. An address that cannot be read is refused.
 */
#include "driver_manager/download_address.h"

#include <optional>
#include <stdexcept>

#include "net/url_parts.h"

namespace pellum::driver_manager {
namespace {

// What the decision needs from an address: whether its scheme is https and whether its host is
// this machine.
struct Address {
    bool https = false;
    bool local = false;
};

std::optional<Address> read_address(std::string_view url) {
    // An address without a scheme would be taken for https by the transport's reader.
    if (url.find("://") == std::string_view::npos) return std::nullopt;
    try {
        const auto parts = net::parse_url(url);
        if (parts.host.empty()) return std::nullopt;
        return Address{parts.scheme == "https",
                       parts.host == "127.0.0.1" || parts.host == "localhost" || parts.host == "::1"};
    } catch (const std::invalid_argument&) {
        // A malformed address becomes an empty result, not an exception.
        return std::nullopt;
    }
}

}  // namespace

bool is_allowed_driver_address(std::string_view url, std::string_view index_url) {
    const auto address = read_address(url);
    const auto index = read_address(index_url);
    if (!address || !index) return false;
    if (address->https) return true;
    // Plain http needs both hosts to be local, so a remote index cannot lead to a local http
    // download. Ports are not compared.
    return url.starts_with("http://") && address->local && index->local;
}

}  // namespace pellum::driver_manager
