#pragma once
// The overlay panels the portal's filters open: waiting for one to open or to
// close, and closing those left open. What a filter shows is read by
// portal/filter_state.h.

#include <string>
#include <string_view>

#include "portal/browser_session.h"

namespace pellum::portal {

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
