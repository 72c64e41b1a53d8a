#pragma once
// Waits on the portal's tables, loading overlays and detail forms. Each runs on
// the mission's wait, so the time-out is the mission's, and none raises: every
// failure becomes its result.

#include <optional>
#include <string_view>

#include "portal/browser_session.h"

namespace pellum::portal {

// Until the table's and then the component's loading overlay are gone; gives up
// quietly at the first time-out.
void tunggu_loading_hilang(BrowserWait& wait);

// True once a table row is visible; false at once for the portal's no-data row,
// and false after the time-out or any failure.
bool tunggu_tabel_siap(BrowserSession& driver, BrowserWait& wait);

// True once the number input of an opened detail form holds a value (blanks
// aside). The wait's own session is searched; `driver` is accepted for the
// missions' calling form.
bool tunggu_detail_siap(BrowserSession& driver, BrowserWait& wait, std::string_view xpath_input_nomor);

struct TableControls {
    Element select_all;    // the header check box
    Element export_excel;  // the Excel export button
};

// Both controls once rows are present and both can be clicked; none otherwise,
// after the ERR line "Tabel belum siap: " and the failure's text.
std::optional<TableControls> tunggu_data_siap(BrowserWait& wait);

}  // namespace pellum::portal
