#pragma once
// What a filter shows after it was set. A click on an option can miss, or land on
// a panel left open, and leave the filter as it was: a caller checks the page
// before it reads a table under a period's name.
//
// One reading serves every filter the component library draws: a field's value,
// an editable dropdown's label (an input), a label's text, a multi-choice list's
// chips, else the option its open panel marks selected. The component is found
// from its host, from anything inside it, or from its focus input (where the
// page gives its id through `inputId`); its hidden input is never read.
//
//     const FilterShown masa = baca_filter(driver, "//*[@id='TaxPeriod']");
//     if (cocok_memuat(masa, "Maret") == FilterMatch::lain) ...

#include <string>
#include <string_view>

#include "portal/browser_session.h"

namespace pellum::portal {

// What the page shows of one filter. `readable` false: nothing on the page says
// what it holds (no such element, or a label drawn without text), which is not
// the same as a filter showing another value or its placeholder (text "").
struct FilterShown {
    bool readable = false;
    std::string text;  // blanks collapsed and trimmed; "" while no choice is shown
};

// The first element matching `xpath`, read in one script call.
FilterShown baca_filter(BrowserSession& driver, const std::string& xpath);

// How a reading compares with what was asked for.
enum class FilterMatch { sesuai, lain, tak_terbaca };

// Texts as the portal's search compares them: trimmed, letter case and repeated
// blanks ignored.
std::string bentuk_pencarian(std::string_view text);

// The shown text is `wanted`.
FilterMatch cocok_persis(const FilterShown& shown, std::string_view wanted);
// The shown text holds `wanted` (a period label "Maret 2025" holds "Maret").
// An empty `wanted` matches nothing.
FilterMatch cocok_memuat(const FilterShown& shown, std::string_view wanted);

}  // namespace pellum::portal
