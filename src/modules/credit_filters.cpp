/*
 * Fills the list filters of two pages from one sheet row and confirms them against what the page
 * shows. Each filter is a pair of closures, one to set it and one to read it back; the two entry
 * functions build their list and hand it to one loop that runs it in order. The first filter that
 * fails its check twice throws, and the ones after it are not set. The closures hold the driver,
 * the wait and some locals by reference, so they must run before the entry function returns.
 */
#include "modules/credit_filters.h"

#include <functional>
#include <stdexcept>
#include <vector>

#include "dialogs/month_selection.h"
#include "modules/session_guard.h"
#include "platform/clock.h"
#include "portal/filters.h"
#include "portal/value_entry.h"

namespace pellum::modules::credit_process {
namespace {

using portal::BrowserSession;
using portal::BrowserWait;
using portal::By;

struct CheckedFilter {
    const char* name;   // in the row's failure text
    std::string value;  // after the name
    std::function<void()> set;
    std::function<bool()> took;
};

// `held` stays false when the read throws and guarded absorbs it, so a filter that cannot be read
// counts as not set.
bool took(const CheckedFilter& filter) {
    bool held = false;
    guarded([&] { held = filter.took(); });
    return held;
}

// A filter is settled before the next one is touched. Only a failed check leads to the second try:
// an exception that leaves `set` itself goes straight to the caller.
void set_checked(const std::vector<CheckedFilter>& filters) {
    for (const auto& filter : filters) {
        filter.set();
        if (took(filter)) continue;
        filter.set();
        if (!took(filter)) throw std::runtime_error(std::string("Filter ") + filter.name + " tidak terpasang: " + filter.value);
    }
}

// Changes ASCII letters only, so the bytes of a multi-byte character pass through untouched.
std::string upper_case(std::string text) {
    for (auto& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string input_value(BrowserSession& driver, const std::string& xpath) {
    const auto value = driver.find(By::xpath(xpath)).property("value");
    // A property that is not a string, such as null, reads as empty and so fails against a
    // non-empty expected value.
    return value.is_string() ? value.get<std::string>() : std::string();
}

std::string text_of(BrowserSession& driver, const std::string& xpath) { return driver.find(By::xpath(xpath)).text(); }

// The month names a filter's label shows.
std::vector<std::string> months_shown(const std::string& label) {
    // Found by substring and returned in the order of kNamaBulan, not in that of the label.
    std::vector<std::string> shown;
    for (const auto month : dialogs::kNamaBulan)
        if (label.find(month) != std::string::npos) shown.emplace_back(month);
    return shown;
}

// A period filter holds the one month asked for, or none when none was asked for.
bool shows_period(const std::string& label, const std::string& masa) {
    // Counting the names rejects a label that holds the wanted month among others: for "Maret", a
    // label showing two months fails although it contains the word.
    const auto shown = months_shown(label);
    if (is_empty_cell(masa)) return shown.empty();
    return shown.size() == 1 && label.find(masa) != std::string::npos;
}

// A filter the value is typed into.
CheckedFilter typed_filter(const char* name, BrowserSession& driver, BrowserWait& wait, const std::string& xpath,
                           const std::string& value) {
    // `xpath` and `value` are copied into the closures because they may come from temporaries. The
    // check is an exact comparison, so a field that reformats what was typed fails it.
    return {name, value, [&driver, &wait, xpath, value] { portal::isi_nomor_manual_aman(driver, wait, xpath, value); },
            [&driver, xpath, value] { return input_value(driver, xpath) == value; }};
}

// The year goes in by script; a failure to set it shows in the check.
CheckedFilter year_filter(BrowserSession& driver, BrowserWait& wait, const std::string& xpath, const std::string& tahun) {
    return {"Tahun", tahun,
            [&driver, &wait, xpath, tahun] {
                guarded([&] { portal::inject_value(driver, wait.until_present(By::xpath(xpath)), tahun); });
            },
            [&driver, xpath, tahun] { return input_value(driver, xpath) == tahun; }};
}

const char* kInvoiceStatus = "//*[@id='filterTaxInvoiceStatus']//div[contains(@class, 'p-dropdown')]";
// A multiselect can show several months at once, which is why shows_period counts them.
const char* kInvoicePeriodLabel = "//*[@id='filterTaxInvoicePeriod']//div[contains(@class, 'p-multiselect-label')]";
const char* kDocumentPeriodLabel = "//*[@id='filterPeriod']//span[contains(@class, 'p-dropdown-label')]";

}  // namespace

void enter_invoice_filters(BrowserSession& driver, BrowserWait& wait, const CreditSheet& sheet, int row,
                           const std::string& nofa) {
    const std::string masa_asal = trimmed(sheet.cell(row, "MasaAsal"));
    // The number is typed first; the order of this list is the order in which the page is changed.
    std::vector<CheckedFilter> filters{typed_filter("Nomor", driver, wait, "//*[@id='filterTaxInvoiceNumber']//input", nofa)};
    // Without the column the year is left as it is.
    if (sheet.has_column("TahunAsal"))
        filters.push_back(
            year_filter(driver, wait, "//*[@id='filterTaxInvoiceYear']//input", trimmed(sheet.cell(row, "TahunAsal"))));
    filters.push_back({"Status", "APPROVED",
                       [&] {
                           // A failed click or a list item that never appears is left for the
                           // check below to judge, which gives the filter its second try.
                           guarded([&] {
                               const auto status = driver.find(By::xpath(kInvoiceStatus));
                               // A status already shown is left alone, so the dropdown is not
                               // opened needlessly. The comparison ignores case: "Approved"
                               // passes.
                               if (upper_case(status.text()).find("APPROVED") != std::string::npos) return;
                               status.click();
                               platform::pause_seconds(0.5);
                               wait.until_clickable(By::xpath("//li[contains(., 'APPROVED')]")).click();
                           });
                       },
                       [&] { return upper_case(text_of(driver, kInvoiceStatus)).find("APPROVED") != std::string::npos; }});
    filters.push_back({"Masa", is_empty_cell(masa_asal) ? "semua masa" : masa_asal,
                       [&] {
                           // Runs on both tries, before the single month is applied. With an empty
                           // MasaAsal nothing follows it, and the check then wants a label that
                           // names no month.
                           portal::force_select_all_months(driver, wait, "filterTaxInvoicePeriod");
                           if (!is_empty_cell(masa_asal))
                               portal::atur_filter_masa_download(driver, wait, "filterTaxInvoicePeriod", {masa_asal});
                       },
                       [&] { return shows_period(text_of(driver, kInvoicePeriodLabel), masa_asal); }});
    set_checked(filters);
}

void enter_document_filters(BrowserSession& driver, BrowserWait& wait, const CreditSheet& sheet, int row,
                            const std::string& nodok) {
    std::vector<CheckedFilter> filters{typed_filter("Nomor", driver, wait, "//*[@id='filterDocumentNumber']//input", nodok)};
    // Without the column no year filter is built, so the year is not checked either.
    if (sheet.has_column("TahunAsal"))
        filters.push_back(year_filter(driver, wait, "//*[@id='filterYear']//input", sheet.cell(row, "TahunAsal")));
    const std::string masa_asal = sheet.cell(row, "MasaAsal");
    // The month call is made for an empty cell too, with the empty text passed on. "semua masa"
    // appears only in the failure text.
    filters.push_back({"Masa", is_empty_cell(masa_asal) ? "semua masa" : masa_asal,
                       [&] { portal::pilih_satu_bulan_spesifik(driver, wait, "filterPeriod", masa_asal); },
                       [&] { return shows_period(text_of(driver, kDocumentPeriodLabel), masa_asal); }});
    // Here the status is a typed field, so it must read back as exactly "APPROVED", case included,
    // unlike the dropdown on the invoice page.
    filters.push_back(typed_filter("Status", driver, wait, "//*[@id='filterSDInvoiceStatus']//input", "APPROVED"));
    set_checked(filters);
}

}  // namespace pellum::modules::credit_process
