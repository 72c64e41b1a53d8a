#pragma once
// Names and addresses the shell shares.

#include <string>
#include <string_view>

namespace pellum::shell {

inline constexpr std::string_view APP_NAME = "Pellum by Dravo";
inline constexpr std::string_view WINDOW_TITLE = "Pellum by Dravo - Pajak Coretax RPA Automation Suite";
inline constexpr std::string_view TASKBAR_IDENTITY = "dravo.enterprise.pellum.rpa.2026";

// APP_VERSION of the settings, or "26.12.0" when they have none.
std::string VERSION();

// The publisher's download page: "https://{SERVICE_DOMAIN}/downloads.html".
std::string UPDATE_DOWNLOAD_PAGE_URL();

}  // namespace pellum::shell
