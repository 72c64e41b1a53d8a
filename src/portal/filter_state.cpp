/*
 * Reads back what the page shows in a filter or an input, each time with one script call that
 * finds the element and returns its text together. No element handle is kept between calls, so a
 * redraw of the page cannot leave a stale one. A failure of the call itself is not caught here and
 * reaches the caller.
 */
#include "portal/filter_state.h"

#include "webdriver/errors.h"

namespace pellum::portal {
namespace {

// One script call: the label of a dropdown, or the label (with its chips) of a
// multi-choice list, inside or at the host.
constexpr const char* kShownText =
    "const host = document.evaluate(arguments[0], document, null, XPathResult.FIRST_ORDERED_NODE_TYPE, null)"
    ".singleNodeValue;"
    "if (!host) return '';"
    "const label = host.matches('.p-dropdown-label, .p-multiselect-label') ? host"
    " : host.querySelector('.p-dropdown-label, .p-multiselect-label');"
    "return label ? label.textContent.replace(/\\s+/g, ' ').trim() : '';";

constexpr const char* kInputValue =
    "const input = document.evaluate(arguments[0], document, null, XPathResult.FIRST_ORDERED_NODE_TYPE, null)"
    ".singleNodeValue;"
    "return input && 'value' in input ? String(input.value).trim() : '';";

// A result that is not a JSON string, such as null, becomes empty text instead of a type error.
std::string text_result(const nlohmann::json& value) { return value.is_string() ? value.get<std::string>() : ""; }

}  // namespace

std::string teks_pilihan_filter(BrowserSession& driver, const std::string& xpath_host) {
    return text_result(driver.execute(kShownText, {xpath_host}));
}

bool filter_menampilkan(BrowserSession& driver, const std::string& xpath_host, const std::string& wanted) {
    // An empty `wanted` is refused first: find("") matches at position 0 and would give true for
    // any filter.
    return !wanted.empty() && teks_pilihan_filter(driver, xpath_host).find(wanted) != std::string::npos;
}

std::string nilai_input(BrowserSession& driver, const std::string& xpath_input) {
    return text_result(driver.execute(kInputValue, {xpath_input}));
}

}  // namespace pellum::portal
