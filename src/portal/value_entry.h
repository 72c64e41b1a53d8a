#pragma once
// Putting values into the portal's inputs: typed key by key as a user would, or
// set by script with the events the page listens to.

#include <string_view>

#include "portal/browser_session.h"

namespace pellum::portal {

// Up to three tries: wait until the input at `xpath` can be clicked, click it,
// Ctrl+A, Delete, type `nilai`, Tab. Gives up silently after the third failure.
void isi_nomor_manual_aman(BrowserSession& driver, BrowserWait& wait, std::string_view xpath, std::string_view nilai);
void isi_nomor_manual_aman(BrowserSession& driver, BrowserWait& wait, std::string_view xpath, long long nilai);

// Sets the input's value by script and fires input, change and blur (bubbling).
// A failure of the script (a stale element, a closed session) is thrown.
void inject_value(BrowserSession& driver, const Element& element, std::string_view value);

}  // namespace pellum::portal
