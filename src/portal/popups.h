#pragma once

#include "portal/browser_session.h"

namespace pellum::portal {

// Confirms the open pop-up (the first displayed Ya/Yes/Simpan/Confirm button),
// closes the result notice (OK/Tutup), and goes back one page. Never fails: a
// missing pop-up or notice is passed over, and the browser goes back in any case.
void handle_popup_dan_back(BrowserSession& driver);

}  // namespace pellum::portal
