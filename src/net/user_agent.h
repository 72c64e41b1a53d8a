#pragma once

#include <string>

namespace pellum::net {

// The browser-like user agent of every request of the transport, with the program's
// version before the Chrome token (office firewalls turn away library defaults).
std::string get_default_user_agent();

// The same text for a given version; blank or empty gives the built-in "26.12.2".
std::string user_agent_for_version(std::string version);

}  // namespace pellum::net
