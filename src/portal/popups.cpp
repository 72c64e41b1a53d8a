#include "portal/popups.h"

#include "platform/clock.h"

namespace pellum::portal {

void handle_popup_dan_back(BrowserSession& driver) {
    try {
        platform::pause_seconds(1);
        const auto buttons = driver.find_all(By::xpath(
            "//button[contains(., 'Ya') or contains(., 'Yes') or contains(., 'Simpan') or contains(., 'Confirm')]"));
        for (const auto& button : buttons) {
            if (!button.displayed()) continue;
            klik_script(driver, button);
            break;
        }
    } catch (const std::exception&) {
    }
    try {
        platform::pause_seconds(1.5);
        klik_script(driver, driver.find(By::xpath("//button[contains(., 'OK') or contains(., 'Tutup')]")));
    } catch (const std::exception&) {
    }
    try {
        driver.back();
    } catch (const std::exception&) {
    }
    platform::pause_seconds(2);
}

}  // namespace pellum::portal
