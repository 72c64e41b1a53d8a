#pragma once
// The cells of one column of the list a page shows, read in one script call: a
// witness of what the list holds when its filter's label cannot be read.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "portal/browser_session.h"

namespace pellum::portal {

// The text of each listed row's cell in the column whose heading begins with
// `heading` (letter case and blanks ignored), in row order; none for the row of
// an empty list. nullopt when the table has no such column.
std::optional<std::vector<std::string>> teks_kolom(BrowserSession& driver, std::string_view heading);

}  // namespace pellum::portal
