#include "portal/waits.h"

#include <stdexcept>
#include <string>

#include "services/log.h"

namespace pellum::portal {
namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

bool has_text(const std::string& value) {
    for (char c : value)
        if (!blank(c)) return true;
    return false;
}

}  // namespace

void tunggu_loading_hilang(BrowserWait& wait) {
    try {
        wait.until_invisible(By::css(".p-datatable-loading-overlay"));
        wait.until_invisible(By::css(".p-component-overlay"));
    } catch (const std::exception&) {
        // Quiet by design: the caller's next wait meets what is left.
    }
}

bool tunggu_tabel_siap(BrowserSession& driver, BrowserWait& wait) {
    try {
        tunggu_loading_hilang(wait);
        try {
            auto empty = driver.find(By::xpath(
                "//tr[contains(., 'No data found') or contains(., 'Tidak ada data') or contains(., 'No records')]"));
            if (empty.displayed()) return false;
        } catch (const std::exception&) {
            // No no-data row (or it left meanwhile): wait for rows.
        }
        wait.until_visible(By::xpath("//tbody/tr"));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool tunggu_detail_siap(BrowserSession& /*driver*/, BrowserWait& wait, std::string_view xpath_input_nomor) {
    try {
        tunggu_loading_hilang(wait);
        const auto by = By::xpath(std::string(xpath_input_nomor));
        // The portal fills the field by script, so its current value is read (the
        // DOM property), not the attribute written in the page.
        wait.until(
            [&](BrowserSession& s) {
                const auto value = s.find(by).property("value");
                if (!value.is_string()) throw std::runtime_error("the detail's number field has no value");
                return has_text(value.get<std::string>());
            },
            "a value in " + by.describe());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::optional<TableControls> tunggu_data_siap(BrowserWait& wait) {
    try {
        wait.until_present(By::xpath("//tbody/tr"));
        auto select_all = wait.until_clickable(By::xpath("//thead//div[contains(@class, 'p-checkbox-box')]"));
        auto export_excel = wait.until_clickable(By::xpath("//button[.//span[contains(@class, 'pi-file-excel')]]"));
        return TableControls{std::move(select_all), std::move(export_excel)};
    } catch (const std::exception& e) {
        services::catat_log(std::string("Tabel belum siap: ") + e.what(), "ERR");
        return std::nullopt;
    }
}

}  // namespace pellum::portal
