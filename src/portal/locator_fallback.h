#pragma once
// A locator the portal's pages were written for, followed by the component's own
// structure. A later major of the component library draws a dropdown without its
// hidden input, its trigger icon as an SVG and its id on the inner element too, so
// a locator that finds nothing there is followed by the next one, in order; the
// first locator that finds something decides. `xpaths` is never empty.

#include <string>
#include <string_view>
#include <vector>

#include "portal/browser_session.h"

namespace pellum::portal {

// The first element of the first of `xpaths` that finds any, looked for at once;
// NoSuchElementError (for the first locator) when none finds one.
Element find_first_of(webdriver::Session& driver, const std::vector<std::string>& xpaths);

// Waits until one of `xpaths`, tried in order on every poll, finds a clickable
// element, and gives that element; TimeoutError when none does in time.
Element until_first_clickable(BrowserWait& wait, const std::vector<std::string>& xpaths);

// `primary` first, then the ways into the dropdown at `host` that every major
// draws: its trigger, its label, the host itself.
std::vector<std::string> dropdown_opener(std::string primary, std::string_view host);

// The dropdown whose placeholder is `placeholder`, by its host's attribute.
std::string xpath_dropdown_with_placeholder(std::string_view placeholder);

// One expression for an element that the absolute path `primary` finds on some
// markup and `fallback` on other markup; `fallback` counts only where `primary`
// finds nothing. A path can follow it.
std::string xpath_either(std::string_view primary, std::string_view fallback);

}  // namespace pellum::portal
