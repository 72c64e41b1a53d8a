#pragma once
// Waits on the portal's slip and invoice tables. A browser that is gone is never
// read as an empty table: SessionGoneError passes to the mission.

#include "modules/slip_download_profile.h"
#include "webdriver/session.h"
#include "webdriver/wait.h"

namespace pellum::modules {

// Until the table's loading overlay and then the component overlay are gone;
// a time-out ends it quietly (and skips the second wait).
void tunggu_loading_hilang(webdriver::BrowserWait& wait);

// The overlays the mission's table wait meets: both, or the table's own alone.
void tunggu_overlay_tabel(webdriver::BrowserWait& wait, const SlipDownloadProfile& profile);

// True once a data row is displayed; false for the no-data row, or when no row
// shows within the wait's time-out.
bool tunggu_tabel_siap(webdriver::Session& driver, webdriver::BrowserWait& wait, const SlipDownloadProfile& profile);

}  // namespace pellum::modules
