#pragma once
// Downloads the PDF of every approved output-tax invoice of the chosen months.

#include <string>
#include <vector>

#include "modules/download_mission_frame.h"
#include "modules/slip_download_profile.h"

namespace pellum::modules::pdf_faktur_keluaran {

// The mission entry, as the shell starts it on a thread of its own. Never raises;
// calls `callback_finish` exactly once.
void jalankan_download_pdf_faktur_keluaran(const std::string& tahun, const std::vector<std::string>& list_bulan,
                                           const CallbackFinish& callback_finish);

// What this mission sets apart in its row download, page pass and table wait.
const SlipDownloadProfile& profil();

// Resets the filters and selects year, status APPROVED and month; false when the
// month is skipped.
bool pilih_masa(webdriver::Session& driver, webdriver::BrowserWait& wait, const std::string& masa_str,
                const std::string& tahun);

}  // namespace pellum::modules::pdf_faktur_keluaran
