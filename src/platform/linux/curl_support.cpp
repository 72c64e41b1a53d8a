/*
 * Sets up certificate checking on libcurl handles and cuts addresses down to the parts fit for
 * texts or for a host name. Both address functions rest on authority_of, which yields an empty
 * view when there is no "://", so host_of then returns an empty string.
 */
#include "platform/linux/curl_support.h"

#include "platform/seam.h"
#include "platform/trust_store.h"

namespace pellum::platform {
namespace {

// The part between "//" and the path, query or fragment, without "user@".
std::string_view authority_of(std::string_view url) {
    const auto scheme_end = url.find("://");
    if (scheme_end == std::string_view::npos) return {};
    std::string_view rest = url.substr(scheme_end + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const auto at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
    return rest;
}

}  // namespace

void apply_system_anchors(CURL* curl) {
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    try {
        const TrustAnchors anchors = use<TrustStore>().system_anchors();
        // libcurl copies string options, so anchors may go out of scope after this.
        if (!anchors.ca_file.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, anchors.ca_file.c_str());
        if (!anchors.ca_dir.empty()) curl_easy_setopt(curl, CURLOPT_CAPATH, anchors.ca_dir.c_str());
    } catch (const std::exception&) {
        // libcurl's own bundle stays in force; verification stays on
    }
}

std::string address_for_text(std::string_view url) {
    const auto scheme_end = url.find("://");
    if (scheme_end == std::string_view::npos) return "(alamat tidak valid)";
    return std::string(url.substr(0, scheme_end + 3)) + std::string(authority_of(url));
}

std::string host_of(std::string_view url) {
    std::string_view authority = authority_of(url);
    if (!authority.empty() && authority.front() == '[') {
        const auto close = authority.find(']');
        // For "[::1]:8080" close is 4, so three characters from index 1 give "::1"; splitting at
        // the first colon would break such an address.
        return std::string(authority.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    }
    return std::string(authority.substr(0, authority.find(':')));
}

}  // namespace pellum::platform
