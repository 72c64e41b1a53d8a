#pragma once
// The installer link as the download will reach it. The publisher's host may send the
// client on to another address; every address on the way must itself be a trusted
// https address, so that the program we run never comes from anyone else's server.

#include <string>

namespace pellum::shell {

// Asks each address in turn, without following redirects and without reading a body,
// and returns the first one that does not redirect; the download then fetches that
// address with redirects refused, so nothing checked here can change under it. Throws std::runtime_error when a
// redirect leaves the trusted hosts or there are too many, and the transport's error
// when an address cannot be reached.
std::string trusted_installer_source(const std::string& url);

}  // namespace pellum::shell
