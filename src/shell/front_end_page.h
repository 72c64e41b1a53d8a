#pragma once
// The document the window shows: the front end with its placeholders filled in.

#include <string>
#include <string_view>

namespace pellum::shell {

// `document` with every "__DRAVO_LOGO_URI__" replaced by `logo_data_uri`, then every
// "__DRAVO_APP_VERSION__" by `version`, then every "__DRAVO_SERVICE_DOMAIN__" (which
// stands inside a quoted script text) by `service_domain` written safe for that text.
std::string fill_front_end_placeholders(std::string_view document, std::string_view logo_data_uri,
                                        std::string_view version, std::string_view service_domain);

// The shipped front end with the program's logo, VERSION and SERVICE_DOMAIN.
std::string front_end_page();

}  // namespace pellum::shell
