#pragma once
// Downloads the PDF of every BPPU slip other parties issued to the taxpayer in the
// chosen months, then hands the output folder to the withholding-slip recap.

#include <string>
#include <vector>

#include "modules/download_mission_frame.h"
#include "modules/slip_download_profile.h"

namespace pellum::modules::bupot_pihak_lain {

// The mission entry, as the shell starts it on a thread of its own. Never raises;
// calls `callback_finish` exactly once, itself or through the recap.
void jalankan_download_bupot_pihak_lain(const std::string& tahun, const std::vector<std::string>& list_bulan,
                                        const CallbackFinish& callback_finish);

// What this mission sets apart in its row download, page pass and table wait.
const SlipDownloadProfile& profil();

// The list's filters as one run has set them.
struct FilterSetup {
    bool sudah_klik_cari_awal = false;  // the slip type set up since the last page load
    bool jenis_terpilih = false;        // and the page showed it chosen
    bool tahun_terpasang = false;       // the tax year written and taken by its field
    bool sudah_dicari = false;          // a month searched since the last page load
};

// Chooses the slip type BPPU and writes `tahun` into the tax-year field. Done
// once the type part has run through, also when the year could not be written;
// `jenis_terpilih` says whether the page then showed BPPU, `tahun_terpasang`
// whether the field took the year.
void setup_filter_awal(webdriver::Session& driver, webdriver::BrowserWait& wait, const std::string& tahun,
                       FilterSetup& setup);

// Picks the month of `masa_str` ("Maret 2025") in the tax-period dropdown and
// checks the month and the year on the page, then presses search and the
// table's refresh; false when the period is skipped. The year counts as shown
// only when `setup` wrote it. A month whose search fails after another month's
// search on this page is skipped: the refresh would load that month's slips.
bool pilih_masa(webdriver::Session& driver, webdriver::BrowserWait& wait, const std::string& masa_str,
                const std::string& tahun, FilterSetup& setup);

// The dropdown item holding `text`, as an XPath; an empty text matches no item.
std::string xpath_dropdown_item(const std::string& text);

}  // namespace pellum::modules::bupot_pihak_lain
