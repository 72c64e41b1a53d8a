#pragma once

#include <string>

#include "modules/slip_download_profile.h"
#include "webdriver/session.h"
#include "webdriver/wait.h"

namespace pellum::modules {

// Downloads every row of the page shown, then gives each failed row one more
// try after a 2 s pause. Returns the rows obtained in both passes together.
int proses_halaman_saat_ini(webdriver::Session& driver, webdriver::BrowserWait& wait, const std::string& masa_str,
                            const std::string& tahun, int current_count, const SlipDownloadProfile& profile);

}  // namespace pellum::modules
