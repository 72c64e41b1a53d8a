/*
 * Reads what one filter displays and compares that text with a wanted value. One script finds the
 * component around or inside the element and tries its chips, its label and then the selected
 * options of its panel, giving null when none of them tells. The reading goes to one of two
 * matchers, which bring both sides to the same search form and keep an unreadable filter apart
 * from one showing something else.
 */
#include "portal/filter_state.h"

namespace pellum::portal {
namespace {

// null when nothing can be read. A dropdown or multi-choice list is found from
// the element itself, its inside, or an element inside it (its focus input);
// a field outside such a component gives its value.
constexpr const char* kShownText = R"(
    const hit = document.evaluate(arguments[0], document, null, XPathResult.FIRST_ORDERED_NODE_TYPE, null)
      .singleNodeValue;
    if (!hit || hit.nodeType !== 1) return null;
    const clean = function (t) { return String(t).replace(/\s+/g, ' ').trim(); };
    const component = '.p-dropdown, .p-multiselect';
    const root = hit.closest(component) || hit.querySelector(component);
    if (!root) {
      const field = hit.matches('input, textarea, select') ? hit : hit.querySelector('input, textarea, select');
      return field ? clean(field.value) : null;
    }
    const chips = Array.from(root.querySelectorAll(
        '.p-multiselect-token-label, .p-chip-text, .p-chip-label, .p-autocomplete-token-label'))
      .map(function (c) { return clean(c.textContent); }).filter(Boolean);
    if (chips.length) return chips.join(', ');
    const label = root.querySelector('.p-dropdown-label, .p-multiselect-label');
    if (label) {
      if (label.matches('input')) return clean(label.value);
      if (label.classList.contains('p-placeholder') || label.classList.contains('p-dropdown-label-empty')) return '';
      const text = clean(label.textContent);
      if (text) return text;
    }
    // A label drawn without text: the options its open panel marks selected. A
    // panel appended to the body is named by the component, or is the one shown
    // while the component is open.
    const panels = '.p-dropdown-panel, .p-multiselect-panel';
    const owner = root.querySelector('[aria-controls]');
    const list = owner && document.getElementById(owner.getAttribute('aria-controls'));
    const open = root.matches('.p-dropdown-open, .p-multiselect-open') ||
      !!root.querySelector('[aria-expanded="true"]');
    const shown = Array.from(document.querySelectorAll(panels))
      .filter(function (p) { return p.getClientRects().length > 0; });
    const panel = root.querySelector(panels) || (list && list.closest(panels)) ||
      (open && shown.length === 1 ? shown[0] : null);
    if (!panel) return null;
    const picked = Array.from(panel.querySelectorAll('li[aria-selected="true"]'))
      .map(function (o) { return clean(o.getAttribute('aria-label') || o.textContent); }).filter(Boolean);
    return picked.length ? picked.join(', ') : null;)";

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

FilterShown baca_filter(BrowserSession& driver, const std::string& xpath) {
    // The XPath travels as a script argument, so quotes in it need no escaping in the script text.
    const auto shown = driver.execute(kShownText, {xpath});
    // Null from the script becomes the default reading, not readable; an empty string is still a
    // string and so counts as read, with no choice shown.
    if (!shown.is_string()) return {};
    return {true, shown.get<std::string>()};
}

// A run of blanks is only remembered, and written as one space when the next other character
// comes, so "  Masa   Maret " gives "masa maret" and trailing blanks are never written.
std::string bentuk_pencarian(std::string_view text) {
    std::string out;
    bool blank = false;
    for (const char c : text) {
        if (is_blank(c)) {
            // Blanks before the first character leave the flag false, which trims the start.
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        // Only ASCII letters are folded; the bytes of other UTF-8 characters pass unchanged.
        out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return out;
}

FilterMatch cocok_persis(const FilterShown& shown, std::string_view wanted) {
    if (!shown.readable) return FilterMatch::tak_terbaca;
    // Here an empty wanted text does match, namely a filter that shows its placeholder.
    return bentuk_pencarian(shown.text) == bentuk_pencarian(wanted) ? FilterMatch::sesuai : FilterMatch::lain;
}

FilterMatch cocok_memuat(const FilterShown& shown, std::string_view wanted) {
    if (!shown.readable) return FilterMatch::tak_terbaca;
    const auto asked = bentuk_pencarian(wanted);
    // Searching for an empty string succeeds at position 0, hence the check on `asked`. A match
    // does not mean the sole choice: chips "Januari, Maret" hold "Maret" too.
    return !asked.empty() && bentuk_pencarian(shown.text).find(asked) != std::string::npos ? FilterMatch::sesuai
                                                                                             : FilterMatch::lain;
}

}  // namespace pellum::portal
