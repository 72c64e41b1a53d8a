#include "modules/credit_filters.h"

#include <functional>
#include <stdexcept>
#include <vector>

#include "dialogs/month_selection.h"
#include "modules/prepop_filter_check.h"
#include "modules/session_guard.h"
#include "platform/clock.h"
#include "portal/filter_state.h"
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

portal::FilterShown shown(BrowserSession& driver, const std::string& xpath) { return portal::baca_filter(driver, xpath); }

// The crediting list has no rows to ask instead: a label that cannot be read is
// not taken for the value wanted.
bool shows(const portal::FilterShown& reading, const std::string& value) {
    return portal::cocok_persis(reading, value) == portal::FilterMatch::sesuai;
}

// The month as the period list names it: a workbook may write "maret" or "MARET",
// which the list's own search takes, but its items are picked by their text.
std::string month_as_listed(const std::string& masa) {
    const auto asked = portal::bentuk_pencarian(masa);
    for (const auto month : dialogs::kNamaBulan)
        if (portal::bentuk_pencarian(month) == asked) return std::string(month);
    return masa;
}

// A period filter holds the one month asked for, or none when none was asked for.
bool shows_period(const portal::FilterShown& reading, const std::string& masa) {
    if (!reading.readable) return false;
    const auto months = excel_prepop::bulan_dalam_teks(reading.text);
    if (is_empty_cell(masa)) return months.empty();
    return months.size() == 1 && portal::cocok_memuat(reading, trimmed(masa)) == portal::FilterMatch::sesuai;
}

// A filter the value is typed into.
CheckedFilter typed_filter(const char* name, BrowserSession& driver, BrowserWait& wait, const std::string& xpath,
                           const std::string& value) {
    return {name, value, [&driver, &wait, xpath, value] { portal::isi_nomor_manual_aman(driver, wait, xpath, value); },
            [&driver, xpath, value] { return shows(shown(driver, xpath), value); }};
}

// The year goes in by script; a failure to set it shows in the check.
CheckedFilter year_filter(BrowserSession& driver, BrowserWait& wait, const std::string& xpath, const std::string& tahun) {
    return {"Tahun", tahun,
            [&driver, &wait, xpath, tahun] {
                guarded([&] { portal::inject_value(driver, wait.until_present(By::xpath(xpath)), tahun); });
            },
            [&driver, xpath, tahun] { return shows(shown(driver, xpath), tahun); }};
}

const char* kInvoiceStatus = "//*[@id='filterTaxInvoiceStatus']//div[contains(@class, 'p-dropdown')]";
const char* kInvoicePeriod = "//*[@id='filterTaxInvoicePeriod']";
const char* kDocumentPeriod = "//*[@id='filterPeriod']";

}  // namespace

void enter_invoice_filters(BrowserSession& driver, BrowserWait& wait, const CreditSheet& sheet, int row,
                           const std::string& nofa) {
    const std::string masa_asal = month_as_listed(trimmed(sheet.cell(row, "MasaAsal")));
    std::vector<CheckedFilter> filters{typed_filter("Nomor", driver, wait, "//*[@id='filterTaxInvoiceNumber']//input", nofa)};
    // Without the column the year is left as it is.
    if (sheet.has_column("TahunAsal"))
        filters.push_back(
            year_filter(driver, wait, "//*[@id='filterTaxInvoiceYear']//input", trimmed(sheet.cell(row, "TahunAsal"))));
    const auto approved = [&] {
        return portal::cocok_memuat(shown(driver, kInvoiceStatus), "APPROVED") == portal::FilterMatch::sesuai;
    };
    filters.push_back({"Status", "APPROVED",
                       [&] {
                           guarded([&] {
                               if (approved()) return;
                               driver.find(By::xpath(kInvoiceStatus)).click();
                               platform::pause_seconds(0.5);
                               wait.until_clickable(By::xpath("//li[contains(., 'APPROVED')]")).click();
                           });
                       },
                       approved});
    filters.push_back({"Masa", is_empty_cell(masa_asal) ? "semua masa" : masa_asal,
                       [&] {
                           portal::force_select_all_months(driver, wait, "filterTaxInvoicePeriod");
                           if (!is_empty_cell(masa_asal))
                               portal::atur_filter_masa_download(driver, wait, "filterTaxInvoicePeriod", {masa_asal});
                       },
                       [&] { return shows_period(shown(driver, kInvoicePeriod), masa_asal); }});
    set_checked(filters);
}

void enter_document_filters(BrowserSession& driver, BrowserWait& wait, const CreditSheet& sheet, int row,
                            const std::string& nodok) {
    std::vector<CheckedFilter> filters{typed_filter("Nomor", driver, wait, "//*[@id='filterDocumentNumber']//input", nodok)};
    if (sheet.has_column("TahunAsal"))
        filters.push_back(year_filter(driver, wait, "//*[@id='filterYear']//input", sheet.cell(row, "TahunAsal")));
    const std::string masa_asal = month_as_listed(sheet.cell(row, "MasaAsal"));
    filters.push_back({"Masa", is_empty_cell(masa_asal) ? "semua masa" : masa_asal,
                       [&] { portal::pilih_satu_bulan_spesifik(driver, wait, "filterPeriod", masa_asal); },
                       [&] { return shows_period(shown(driver, kDocumentPeriod), masa_asal); }});
    filters.push_back(typed_filter("Status", driver, wait, "//*[@id='filterSDInvoiceStatus']//input", "APPROVED"));
    set_checked(filters);
}

}  // namespace pellum::modules::credit_process
