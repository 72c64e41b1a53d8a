#pragma once
// Downloads the PDF of every unified e-Bupot slip issued in the chosen months, then
// hands the output folder to the withholding-slip recap.

#include <string>
#include <vector>

#include "modules/download_mission_frame.h"
#include "modules/slip_download_profile.h"

namespace pellum::modules::pdf_ebupot {

// The mission entry, as the shell starts it on a thread of its own. Never raises;
// calls `callback_finish` exactly once, itself or through the recap.
void jalankan_download_pdf_ebupot(const std::string& tahun, const std::vector<std::string>& list_bulan,
                                  const CallbackFinish& callback_finish);

// What this mission sets apart in its row download, page pass and table wait.
const SlipDownloadProfile& profil();

// Picks `masa_str` ("Maret 2025") in the period dropdown and lets the portal load
// its table; false when the period is skipped.
bool pilih_masa(webdriver::Session& driver, webdriver::BrowserWait& wait, const std::string& masa_str);

}  // namespace pellum::modules::pdf_ebupot
