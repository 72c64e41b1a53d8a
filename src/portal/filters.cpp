/*
 * Sets the portal's period, year and paging filters through XPath lookups, clicks and short fixed
 * pauses that give the page time to redraw. The column filter methods build on a host expression
 * made from the element id, open the filter, then click an item in its list; the label methods
 * start from a label and take the control after it. Failed lookups and clicks are mostly
 * swallowed, so a return does not prove that a filter changed.
 */
#include "portal/filters.h"

#include "platform/clock.h"
#include "portal/value_entry.h"
#include "portal/xpath_text.h"
#include "webdriver/errors.h"
#include "webdriver/keys.h"

namespace pellum::portal {

namespace {

using platform::pause_seconds;

constexpr const char* kScrollToCentre = "arguments[0].scrollIntoView({block: 'center'});";
// A path suffix, appended to an ancestor step; the p-hidden-space test leaves out a button that is
// present but not shown.
constexpr const char* kShownClearButton =
    "//button[contains(@class, 'p-column-filter-clear-button') and not(contains(@class, 'p-hidden-space'))]";

// Waits until the filter host can be clicked and clicks it natively, else the
// trigger inside it found at once; false when neither works.
bool open_filter(BrowserSession& driver, BrowserWait& wait, std::string_view element_id, const char* trigger_class) {
    try {
        wait.until_clickable(By::xpath(xpath_filter_host(element_id))).click();
        return true;
    } catch (const std::exception&) {
    }
    try {
        driver.find(By::xpath(xpath_filter_host(element_id) + "//div[contains(@class, '" + trigger_class + "')]")).click();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void set_year(BrowserSession& driver, BrowserWait& wait, std::string_view xpath_label, std::string_view year) {
    try {
        // The first input after the label in document order, wherever it is nested; inputs inside
        // the label itself do not count.
        const Element input = wait.until_clickable(By::xpath(std::string(xpath_label) + "/following::input[1]"));
        inject_value(driver, input, year);
        // Tab takes the focus out of the field, as a user leaving it would.
        input.send_keys(webdriver::keys::TAB);
    } catch (const std::exception&) {
    }
}

}  // namespace

std::string xpath_filter_host(std::string_view element_id) { return "//*[@id=" + xpath_literal(element_id) + "]"; }

std::string xpath_component(std::string_view xpath) {
    // Blanks are put around the class list so that whole class names are compared: p-dropdown
    // matches, while p-dropdown-label and p-dropdown-trigger do not.
    const std::string within = "[contains(concat(' ', normalize-space(@class), ' '), ' p-dropdown ') or "
                               "contains(concat(' ', normalize-space(@class), ' '), ' p-multiselect ')]";
    const std::string at(xpath);
    // The brackets make [1] apply to the union in document order, so a component around the
    // element is chosen before one inside it.
    return "(" + at + "/ancestor-or-self::*" + within + " | " + at + "//*" + within + ")[1]";
}

std::string xpath_reset_icon(std::string_view element_id) {
    return xpath_filter_host(element_id) + "//span[contains(@class, 'pi-filter-slash')]";
}

std::string xpath_clear_button(std::string_view element_id) {
    return xpath_filter_host(element_id) + "//button[contains(@class, 'p-column-filter-clear-button')]";
}

std::string xpath_multiselect_item(std::string_view month) {
    // contains() is true for an empty string, so an empty month would match every item and the
    // first would be clicked; false() matches nothing, and the lookup fails as for a month not
    // offered.
    if (month.empty()) return "//li[false()]";
    return "//li[contains(@class, 'p-multiselect-item') and contains(., " + xpath_literal(month) + ")]";
}

void force_select_all_months(BrowserSession& driver, BrowserWait&, std::string_view element_id) {
    const std::string host = xpath_filter_host(element_id);
    // The header cell is tried first; the first click that succeeds returns, so no second button
    // is pressed.
    for (const std::string& clear : {host + "/ancestor::th" + kShownClearButton,
                                     host + "/ancestor::*[contains(@class, 'p-column-filter')]" + kShownClearButton}) {
        try {
            klik_script(driver, driver.find(By::xpath(clear)));
            pause_seconds(0.3);
            return;
        } catch (const std::exception&) {
        }
    }
}

void atur_filter_masa_download(BrowserSession& driver, BrowserWait& wait, std::string_view element_id,
                               const std::vector<std::string>& list_masa) {
    if (!open_filter(driver, wait, element_id, "p-multiselect-trigger")) return;
    pause_seconds(1.0);
    for (const auto& month : list_masa) {
        try {
            // Looked up again for each month, so no element is kept across a redraw caused by the
            // click before.
            const Element item = driver.find(By::xpath(xpath_multiselect_item(month)));
            driver.execute(kScrollToCentre, {item});
            pause_seconds(0.2);
            klik_script(driver, item);
        } catch (const webdriver::InvalidSelectorError&) {
            throw;  // our expression is broken, which must not pass for a month not offered
        } catch (const std::exception&) {
        }
    }
    // By script: a native click lands on the body's centre, which can be an item
    // of the open list, and would tick or untick it.
    try {
        klik_script(driver, driver.find(By::xpath("//body")));
    } catch (const std::exception&) {
    }
    pause_seconds(0.3);
}

void pilih_satu_bulan_spesifik(BrowserSession& driver, BrowserWait& wait, std::string_view element_id,
                               std::string_view nama_bulan) {
    // Later library majors draw the clear button's icon as an SVG, not a span:
    // the button itself is the component's own way to it.
    if (driver.find_all(By::xpath(xpath_reset_icon(element_id))).empty())
        reset_filter_only(driver, xpath_clear_button(element_id));
    else
        reset_filter_only(driver, xpath_reset_icon(element_id));
    // The reset comes before the opening, and its failure does not stop the choice.
    if (!open_filter(driver, wait, element_id, "p-dropdown-trigger")) return;
    pause_seconds(0.8);
    try {
        // When no item becomes clickable in time, the filter stays as the reset left it and
        // nothing is reported.
        klik_script(driver, wait.until_clickable(By::xpath(xpath_li_containing(nama_bulan))));
        pause_seconds(0.5);
    } catch (const std::exception&) {
    }
}

void reset_filter_only(BrowserSession& driver, std::string_view xpath_slash) {
    try {
        klik_script(driver, driver.find(By::xpath(std::string(xpath_slash))));
        pause_seconds(0.8);
    } catch (const std::exception&) {
    }
}

void ubah_masa_label(BrowserSession& driver, BrowserWait& wait, std::string_view xpath_label,
                     std::string_view nama_bulan) {
    try {
        // Unlike the list item below, the dropdown is not waited for: if it is absent, nothing is
        // chosen.
        driver.find(By::xpath(std::string(xpath_label) + "/following::p-dropdown[1]")).click();
        pause_seconds(0.5);
        wait.until_clickable(By::xpath(xpath_li_containing(nama_bulan))).click();
    } catch (const std::exception&) {
    }
}

void ubah_tahun_label(BrowserSession& driver, BrowserWait& wait, std::string_view xpath_label,
                      std::string_view tahun_baru) {
    set_year(driver, wait, xpath_label, tahun_baru);
}

void ubah_tahun_label(BrowserSession& driver, BrowserWait& wait, std::string_view xpath_label, long long tahun_baru) {
    set_year(driver, wait, xpath_label, std::to_string(tahun_baru));
}

bool set_paginasi_10(BrowserSession& driver, BrowserWait& wait) {
    try {
        // find_all gives an empty list instead of raising, so a paginator not showing the size
        // falls through to the steps below.
        if (!driver.find_all(By::xpath("//p-paginator//div[contains(@class, 'p-dropdown')]//span[contains(., '10')]"))
                 .empty()) {
            return true;
        }
        driver.execute("window.scrollTo(0, document.body.scrollHeight);");
        pause_seconds(0.3);
        driver.find(By::xpath("//p-paginator//div[contains(@class, 'p-dropdown-trigger')]")).click();
        pause_seconds(0.5);
        wait.until_clickable(By::xpath("//li[contains(@aria-label, '10') or contains(., '10')]")).click();
        driver.execute("window.scrollTo(0, 0);");
        pause_seconds(1.5);
        // Rests on the option's click having gone through; the paginator is not read again.
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace pellum::portal
