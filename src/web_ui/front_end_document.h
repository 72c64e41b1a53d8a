#pragma once

#include <string_view>

namespace web_ui {

// The whole user interface: one HTML document with its style sheet and script
// inline. It still holds the placeholders __DRAVO_LOGO_URI__, __DRAVO_APP_VERSION__
// and __DRAVO_SERVICE_DOMAIN__, which the shell replaces before showing it.
std::string_view front_end_document();

}  // namespace web_ui
