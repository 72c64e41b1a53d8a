#pragma once
// What a filter shows after it was set. A click on an option can miss, or land on
// a panel left open, and leave the filter as it was: a caller checks the page
// before it reads a table under a period's name.

#include <string>

#include "portal/browser_session.h"

namespace pellum::portal {

// The text a dropdown shows (its label), or of a multi-choice list (its label or
// chips), at the first element matching `xpath_host`; empty when there is none.
std::string teks_pilihan_filter(BrowserSession& driver, const std::string& xpath_host);

// True when that text holds `wanted`.
bool filter_menampilkan(BrowserSession& driver, const std::string& xpath_host, const std::string& wanted);

// The current value of the first input matching `xpath_input`, blanks at both
// ends trimmed; empty when there is none.
std::string nilai_input(BrowserSession& driver, const std::string& xpath_input);

}  // namespace pellum::portal
