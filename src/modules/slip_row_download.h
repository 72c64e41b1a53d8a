#pragma once

#include <string>
#include <utility>

#include "modules/slip_download_profile.h"
#include "webdriver/session.h"
#include "webdriver/wait.h"

namespace pellum::modules {

// Obtains the PDF of the row at `index_baris` (0-based) of the page shown, named
// from its cells; (true, text) when the PDF is in the output folder under its
// name, (false, why) otherwise. Ordinary failures become the false pair; a
// browser that is gone raises SessionGoneError.
std::pair<bool, std::string> proses_satu_baris(webdriver::Session& driver, webdriver::BrowserWait& wait,
                                               int index_baris, const std::string& masa_str, const std::string& tahun,
                                               const SlipDownloadProfile& profile);

}  // namespace pellum::modules
