#pragma once
// The end of a crediting row: the portal's confirmation pop-up, its notice of
// the result, and the step back to the list.

#include <string>

#include "portal/browser_session.h"

namespace pellum::portal {

// Confirms the open pop-up (the first displayed Ya/Yes/Simpan/Confirm button),
// closes the result notice (OK/Tutup), and goes back one page. Never fails: a
// missing pop-up or notice is passed over, and the browser goes back in any case.
void handle_popup_dan_back(BrowserSession& driver);

// What the portal answered to an action, read from its notice before it was closed.
struct PortalAnswer {
    bool accepted = false;  // a notice said the action succeeded, none that it failed
    std::string notice;     // that notice's text on one line; empty when none appeared
};

// Marks the notices shown now as old, so that the answer read after an action
// is that action's own and not a notice of the row before still on screen.
void set_notices_aside(BrowserSession& driver);

// As above, and between the confirmation and closing the notice waits (with
// `wait`) for a new notice saying "berhasil"/"success" or "gagal"/"failed" (any
// letter case). A failure notice, another notice or none within the wait is a
// refusal. Never fails.
PortalAnswer handle_popup_dan_back(BrowserSession& driver, BrowserWait& wait);

}  // namespace pellum::portal
