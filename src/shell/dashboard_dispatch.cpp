// Being written: dashboard state and mission dispatch.
#include "shell/pellum_desktop_api.h"

#include <cstdlib>

namespace pellum::shell {
Json PellumDesktopAPI::get_dashboard_state() { return Json::object(); }
void PellumDesktopAPI::sync_ui_state() {}
Json PellumDesktopAPI::prepare_mission(const std::string&) { return Json::object(); }
Json PellumDesktopAPI::execute_period_mission(const std::string&, const std::string&, const std::vector<std::string>&,
                                              bool) {
    return Json::object();
}
Json PellumDesktopAPI::execute_credit_mission(const std::string&) { return Json::object(); }
void PellumDesktopAPI::enable_ui() {}
// _Exit ends the process with status 0 but runs no destructors and no atexit handlers, so whatever
// has to outlive the program must be written before this call.
void PellumDesktopAPI::force_shutdown() { std::_Exit(0); }
}  // namespace pellum::shell
