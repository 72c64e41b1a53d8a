// Being written: background workers.
#include "shell/pellum_desktop_api.h"

namespace pellum::shell {
void PellumDesktopAPI::_bg_inet_checker() {}
void PellumDesktopAPI::_bg_periodic_tick() {}
void PellumDesktopAPI::_bg_version_checker() {}
}  // namespace pellum::shell
