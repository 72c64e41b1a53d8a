/*
 * Polls the table until its rows belong to the page and page size the paginator shows. Each look
 * of tunggu_halaman_termuat reads the rows a page from the dropdown, takes one snapshot of the
 * table by script and lets halaman_termuat judge the two together. The caller has to note the row
 * count before it changes the page size, as that number is what reveals old rows.
 */
#include "modules/prepop_page_load.h"

#include <cctype>
#include <chrono>
#include <string>

#include "modules/session_guard.h"
#include "platform/clock.h"
#include "platform/seam.h"
#include "portal/filter_state.h"

namespace pellum::modules::excel_prepop {
namespace {

constexpr const char* kRowsPerPage = "//*[contains(@class, 'p-paginator-rpp-options')]";
constexpr double kLookEverySeconds = 0.25;

// One look: overlay, data rows, last page.
constexpr const char* kTableNow = R"(
    const shown = function (el) { return !!el && el.getClientRects().length > 0; };
    const overlay = Array.from(document.querySelectorAll('.p-datatable-loading-overlay')).some(shown);
    const rows = Array.from(document.querySelectorAll('tbody tr')).filter(function (r) { return r.cells.length > 2; });
    const next = document.querySelector('.p-paginator-next');
    const last = !next || next.disabled || next.classList.contains('p-disabled') ||
      next.getAttribute('aria-disabled') === 'true';
    return [overlay, rows.length, last];)";

double seconds_since(platform::Clock::time_point start) {
    return std::chrono::duration<double>(platform::use<platform::Clock>().now() - start).count();
}

}  // namespace

// Blanks are ignored and any other character rejects the text: " 25 " gives 25, "25 baris" gives
// none. The limit of four digits keeps stoi in range.
std::optional<int> baris_per_halaman(std::string_view teks_dropdown) {
    std::string digits;
    for (const char c : teks_dropdown) {
        if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
        else if (!std::isspace(static_cast<unsigned char>(c))) return std::nullopt;
    }
    if (digits.empty() || digits.size() > 4) return std::nullopt;
    return std::stoi(digits);
}

bool halaman_termuat(const IsiHalaman& isi, std::optional<int> per_halaman, std::optional<int> baris_sebelum) {
    if (isi.memuat) return false;
    if (!baris_sebelum) return true;
    // Going from 10 rows a page to 25, a table still showing 10 rows is not ready unless it stands
    // on the last page; 25 rows are. An unknown `per_halaman` equals no row count, so the other
    // two signs decide.
    return isi.baris == per_halaman || isi.halaman_terakhir || isi.baris != *baris_sebelum;
}

IsiHalaman _lihat_halaman(portal::BrowserSession& driver) {
    const auto now = driver.execute(kTableNow);
    // The positions follow the array kTableNow returns: overlay, row count, last page. Change both
    // together.
    return {now.at(0).get<bool>(), now.at(1).get<int>(), now.at(2).get<bool>()};
}

std::optional<int> _ambil_baris_per_halaman(portal::BrowserSession& driver) {
    return baris_per_halaman(portal::baca_filter(driver, kRowsPerPage).text);
}

bool tunggu_halaman_termuat(portal::BrowserSession& driver, double timeout, std::optional<int> diminta,
                            std::optional<int> baris_sebelum) {
    const auto start = platform::use<platform::Clock>().now();
    for (;;) {
        bool termuat = false;
        // A look that fails, say while the table is redrawn, counts as not loaded and is repeated.
        // A lost browser session still ends the wait by its exception.
        guarded([&] {
            const auto per_halaman = _ambil_baris_per_halaman(driver);
            termuat = (!diminta || per_halaman == diminta) &&
                      halaman_termuat(_lihat_halaman(driver), per_halaman, baris_sebelum);
        });
        if (termuat) return true;
        // The time is checked after the look, so the table is looked at once even with a timeout
        // of 0.
        if (seconds_since(start) >= timeout) return false;
        platform::pause_seconds(kLookEverySeconds);
    }
}

}  // namespace pellum::modules::excel_prepop
