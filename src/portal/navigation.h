#pragma once
// Moving around the portal once signed in.

#include <string>
#include <string_view>

#include "portal/browser_session.h"

namespace pellum::portal {

// Loads `target_url` unless the browser shows exactly that address already.
// Never fails: a wrong page shows itself at the caller's next step.
void navigasi_paksa(BrowserSession& driver, std::string_view target_url);

// Script-clicks the table's refresh (or search) button; logs a warning when there is none.
void klik_refresh_eksekusi(BrowserSession& driver);

// The taxpayer number (15 or 16 digits) of the active profile, from a dropdown
// label or the page text; "0000000000000000" when none can be read.
std::string ambil_npwp_login(BrowserSession& driver, BrowserWait& wait);

}  // namespace pellum::portal
