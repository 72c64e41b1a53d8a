// Being written: update check and installer download.
#include "shell/pellum_desktop_api.h"

namespace pellum::shell {
// These answers are empty objects, so a reader finds no `success` or `available` member; the
// parameters are unnamed because the bodies do not read them.
Json PellumDesktopAPI::check_for_update(bool) { return Json::object(); }
Json PellumDesktopAPI::open_update_url(const std::string&) { return Json::object(); }
Json PellumDesktopAPI::start_auto_update() { return Json::object(); }
void PellumDesktopAPI::_emit_update_progress(const Json&) {}
void PellumDesktopAPI::_bg_download_and_install_update(const std::string&, const std::string&) {}
}  // namespace pellum::shell
