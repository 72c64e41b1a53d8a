#include "modules/slip_profile_slots.h"

#include "modules/slip_page_pass.h"
#include "modules/slip_table_waits.h"

namespace pellum::modules {

void gunakan_profil(DownloadMissionSlots& slots, const SlipDownloadProfile& profile, const std::string& tahun) {
    const SlipDownloadProfile* p = &profile;
    slots.table_ready = [p](webdriver::Session& driver, webdriver::BrowserWait& wait) {
        return tunggu_tabel_siap(driver, wait, *p);
    };
    slots.wait_overlays = [p](webdriver::BrowserWait& wait) { tunggu_overlay_tabel(wait, *p); };
    slots.page_pass = [p, tahun](webdriver::Session& driver, webdriver::BrowserWait& wait, const std::string& masa,
                                 int current_count) {
        return proses_halaman_saat_ini(driver, wait, masa, tahun, current_count, *p);
    };
}

}  // namespace pellum::modules
