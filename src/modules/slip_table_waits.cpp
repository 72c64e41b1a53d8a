/*
 * Decides whether a table can be read: the overlays are waited out, then the no-data row is looked
 * for, then a data row is awaited. The overlay waits do not settle the answer, since
 * tunggu_tabel_siap goes on to look at the table even after one times out.
 */
#include "modules/slip_table_waits.h"

#include "webdriver/errors.h"

namespace pellum::modules {
namespace {

const webdriver::By kTableOverlay = webdriver::By::css(".p-datatable-loading-overlay");
const webdriver::By kComponentOverlay = webdriver::By::css(".p-component-overlay");
const webdriver::By kNoDataRow = webdriver::By::xpath(
    "//tr[contains(., 'No data found') or contains(., 'Tidak ada data') or contains(., 'No records')]");
const webdriver::By kDataRow = webdriver::By::xpath("//tbody/tr");

// False when the overlay outlived the wait.
bool overlay_gone(webdriver::BrowserWait& wait, const webdriver::By& overlay) {
    try {
        return wait.until_invisible(overlay);
    } catch (const webdriver::SessionGoneError&) {
        throw;
    } catch (const std::exception&) {
        return false;
    }
}

bool no_data_row_shown(webdriver::Session& driver) {
    try {
        // A missing row throws and counts as not shown; a row that is present but hidden gives
        // false too.
        return driver.find(kNoDataRow).displayed();
    } catch (const webdriver::SessionGoneError&) {
        throw;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

void tunggu_loading_hilang(webdriver::BrowserWait& wait) {
    // An overlay that outlived the first wait would otherwise be followed by a second full
    // time-out.
    if (overlay_gone(wait, kTableOverlay)) overlay_gone(wait, kComponentOverlay);
}

void tunggu_overlay_tabel(webdriver::BrowserWait& wait, const SlipDownloadProfile& profile) {
    if (profile.waits_for_component_overlay)
        tunggu_loading_hilang(wait);
    else
        overlay_gone(wait, kTableOverlay);
}

bool tunggu_tabel_siap(webdriver::Session& driver, webdriver::BrowserWait& wait, const SlipDownloadProfile& profile) {
    tunggu_overlay_tabel(wait, profile);
    // Has to come before the row wait: kDataRow matches any tbody row, so a no-data row there
    // would pass for data.
    if (no_data_row_shown(driver)) return false;
    try {
        wait.until_visible(kDataRow);
        return true;
    } catch (const webdriver::SessionGoneError&) {
        throw;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace pellum::modules
