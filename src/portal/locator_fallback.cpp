/*
 * Looks elements up through an ordered list of XPath expressions. One lookup runs through the list
 * once and the other repeats it on every poll of a wait. The helpers after them build such a list,
 * or fold two paths into one expression.
 */
#include "portal/locator_fallback.h"

#include "portal/xpath_text.h"
#include "webdriver/errors.h"

namespace pellum::portal {

Element find_first_of(webdriver::Session& driver, const std::vector<std::string>& xpaths) {
    for (const auto& xpath : xpaths) {
        auto found = driver.find_all(By::xpath(xpath));
        if (!found.empty()) return found.front();
    }
    return driver.find(By::xpath(xpaths.front()));  // none finds one: the first locator's own failure
}

Element until_first_clickable(BrowserWait& wait, const std::vector<std::string>& xpaths) {
    return wait.until(
        [&](webdriver::Session& s) -> std::optional<Element> {
            for (const auto& xpath : xpaths) {
                auto found = s.find_all(By::xpath(xpath));
                if (found.empty()) continue;
                // Only the first match of a path is tested; when it is hidden or disabled the next
                // path is tried, not the second match.
                if (found.front().displayed() && found.front().enabled()) return found.front();
            }
            return std::nullopt;
        },
        "element to be clickable " + xpaths.front());
}

std::vector<std::string> dropdown_opener(std::string primary, std::string_view host) {
    const std::string h(host);
    return {std::move(primary), h + "//div[contains(@class, 'p-dropdown-trigger')]",
            h + "//span[contains(@class, 'p-dropdown-label')]", h};
}

std::string xpath_dropdown_with_placeholder(std::string_view placeholder) {
    return "//p-dropdown[@placeholder=" + xpath_literal(placeholder) + "]";
}

std::string xpath_either(std::string_view primary, std::string_view fallback) {
    const std::string first(primary);
    // For //a and //b this gives ((//a) | (//b)[not(//a)]): once //a matches, the predicate drops
    // all of //b. The outer brackets let a further step follow.
    return "((" + first + ") | (" + std::string(fallback) + ")[not(" + first + ")])";
}

}  // namespace pellum::portal
