/*
 * Enters values in two ways that differ in how they fail: typing retries and then gives up in
 * silence, while setting by script is tried once and throws.
 */
#include "portal/value_entry.h"

#include <string>

#include "platform/clock.h"
#include "webdriver/keys.h"

namespace pellum::portal {

void isi_nomor_manual_aman(BrowserSession& /*driver*/, BrowserWait& wait, std::string_view xpath,
                           std::string_view nilai) {
    const auto by = By::xpath(std::string(xpath));
    for (int attempt = 0; attempt < 3; ++attempt) {
        try {
            // Found anew on each try, so an input redrawn meanwhile is not used stale.
            auto input = wait.until_clickable(by);
            input.click();
            // Control stays held for the rest of this call, so "a" selects the old value; Delete
            // then removes it, or the new text would join it.
            input.send_keys(std::string(webdriver::keys::CONTROL) + "a");
            input.send_keys(webdriver::keys::DELETE);
            input.send_keys(nilai);
            input.send_keys(webdriver::keys::TAB);
            platform::pause_seconds(0.1);
            return;
        } catch (const std::exception&) {
            platform::pause_seconds(0.5);
        }
    }
}

void isi_nomor_manual_aman(BrowserSession& driver, BrowserWait& wait, std::string_view xpath, long long nilai) {
    isi_nomor_manual_aman(driver, wait, xpath, std::to_string(nilai));
}

void inject_value(BrowserSession& driver, const Element& element, std::string_view value) {
    // Assigning `value` by script fires no events, so they are sent by hand for the page's
    // listeners to take up the new value.
    driver.execute(
        "arguments[0].value = arguments[1];"
        "arguments[0].dispatchEvent(new Event('input', { bubbles: true }));"
        "arguments[0].dispatchEvent(new Event('change', { bubbles: true }));"
        "arguments[0].dispatchEvent(new Event('blur', { bubbles: true }));",
        {element, value});
}

}  // namespace pellum::portal
