/*
 * Loads pages, refreshes the table and reads the taxpayer number off the screen. Browser failures
 * are caught here, so a caller sees them only in the page, in a logged warning or in the all-zero
 * number.
 */
#include "portal/navigation.h"

#include "platform/clock.h"
#include "services/log.h"
#include "text/pattern.h"

namespace pellum::portal {

void navigasi_paksa(BrowserSession& driver, std::string_view target_url) {
    try {
        // The comparison is exact: an address that differs only by a trailing slash or a query is
        // loaded again. A match also saves the pause.
        if (driver.current_url() == target_url) return;
        services::catat_log("Navigasi ke Menu...", "NAV");
        driver.get(target_url);
        platform::pause_seconds(2);
    } catch (const std::exception&) {
        // Silent by design.
    }
}

void klik_refresh_eksekusi(BrowserSession& driver) {
    try {
        auto button = driver.find(By::xpath(
            "//button[.//span[contains(@class, 'pi-refresh') or contains(@class, 'pi-search')]]"));
        klik_script(driver, button);
    } catch (const std::exception&) {
        services::catat_log("Tombol Refresh tidak ditemukan.", "WARN");
    }
}

std::string ambil_npwp_login(BrowserSession& driver, BrowserWait& /*wait*/) {
    try {
        platform::pause_seconds(2);
        try {
            // Without word boundaries the number is found even when letters or an underscore touch
            // it in the label.
            const auto& number = text::cached(R"(\d{15,16})");
            for (const auto& label : driver.find_all(By::xpath("//span[contains(@class, 'p-dropdown-label')]"))) {
                const auto shown = label.text();
                if (auto match = number.search(shown)) {
                    const std::string npwp(match->group(0));
                    services::catat_log("NPWP Terbaca: " + npwp, "DEBUG");
                    return npwp;
                }
            }
        } catch (const std::exception&) {
            // The page body may still hold the number.
        }
        const auto body = driver.find(By::tag_name("body")).text();
        // The page text can hold other long numbers; the boundaries keep a run of 20 digits from
        // passing as its first 16.
        if (auto match = text::cached(R"(\b\d{15,16}\b)").search(body)) return std::string(match->group(0));
    } catch (const std::exception&) {
    }
    return "0000000000000000";
}

}  // namespace pellum::portal
