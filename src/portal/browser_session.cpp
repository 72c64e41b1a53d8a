/*
 * Clicks an element by running JavaScript in the page.
 */
#include "portal/browser_session.h"

namespace pellum::portal {

void klik_script(BrowserSession& driver, const Element& element) {
    driver.execute("arguments[0].click();", {element});
}

}  // namespace pellum::portal
