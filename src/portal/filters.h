#pragma once
// The portal's period, year and paging filters: column filters in table headers
// (a multi-choice period list, a single-choice period dropdown), labelled fields
// of detail forms, and the table's paginator. None raises or logs: a caller that
// must know the outcome looks at the table afterwards.

#include <string>
#include <string_view>
#include <vector>

#include "portal/browser_session.h"

namespace pellum::portal {

// Clears the period column filter `element_id` with its shown clear button
// (in the header cell, else in the nearest column filter). A filter whose
// clear button is hidden stays as it is.
void force_select_all_months(BrowserSession& driver, BrowserWait& wait, std::string_view element_id);

// Opens the multi-choice filter `element_id` and clicks the item of each month
// in turn; an item already ticked is unticked by its click, so callers clear
// the filter first. A month the list does not offer, or an empty one, is skipped;
// an item expression the browser cannot parse raises InvalidSelectorError.
void atur_filter_masa_download(BrowserSession& driver, BrowserWait& wait, std::string_view element_id,
                               const std::vector<std::string>& list_masa);

// Resets the single-choice filter `element_id` (its reset icon, else its clear
// button) and picks the first list item holding `nama_bulan`.
void pilih_satu_bulan_spesifik(BrowserSession& driver, BrowserWait& wait, std::string_view element_id,
                               std::string_view nama_bulan);

// Clicks the reset icon at `xpath_slash`, when there is one.
void reset_filter_only(BrowserSession& driver, std::string_view xpath_slash);

// Picks `nama_bulan` in the dropdown that follows the label at `xpath_label`.
void ubah_masa_label(BrowserSession& driver, BrowserWait& wait, std::string_view xpath_label,
                     std::string_view nama_bulan);

// Sets the input that follows the label at `xpath_label` to `tahun_baru`, then Tab.
void ubah_tahun_label(BrowserSession& driver, BrowserWait& wait, std::string_view xpath_label,
                      std::string_view tahun_baru);
void ubah_tahun_label(BrowserSession& driver, BrowserWait& wait, std::string_view xpath_label, long long tahun_baru);

// Sets the table's paginator to 10 rows per page; true when it shows 10.
bool set_paginasi_10(BrowserSession& driver, BrowserWait& wait);

// The XPath expressions of the operations above, for their callers and tests.
// Text that reaches an XPath from a page or a workbook is written as a string literal.
std::string xpath_filter_host(std::string_view element_id);
// The dropdown or multi-choice component at, around or inside the element `xpath`
// finds: its host id, its `inputId` (on its focus input) or anything inside it.
std::string xpath_component(std::string_view xpath);
std::string xpath_reset_icon(std::string_view element_id);
std::string xpath_clear_button(std::string_view element_id);
std::string xpath_multiselect_item(std::string_view month);

}  // namespace pellum::portal
