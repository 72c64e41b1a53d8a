#pragma once
// What the portal's filters show once they were set, and closing the overlay
// panels they leave open. A click can miss its option and leave a filter as it
// was, so a caller that must not act on the wrong list reads the filter back.

#include <string>
#include <string_view>

#include "portal/browser_session.h"

namespace pellum::portal {

// The choice the filter with id `element_id` shows: a multi-choice filter's
// chips joined by ", ", else its label; empty while it shows its placeholder or
// when there is no such filter.
std::string teks_filter_terpilih(BrowserSession& driver, std::string_view element_id);

// Waits until an opened dropdown or multi-choice panel is shown and done with its
// opening animation: a choice clicked while it still opens leaves the panel on the
// page after the component has taken it for closed.
void tunggu_panel_terbuka(BrowserWait& wait);

// Waits until no dropdown or multi-choice panel is left on the page, one that is
// still closing included: a list opened again while its last panel leaves has its
// choice clicked on the leaving panel, where no click takes.
void tunggu_panel_tertutup(BrowserWait& wait);

// Closes the dropdown and multi-choice panels left open on the page: Escape to
// the focused element, then a click on the page body. True when none is left.
bool tutup_panel_overlay(BrowserSession& driver);

}  // namespace pellum::portal
