#pragma once
// Starting the browser of a mission: the output folder as download folder, and
// three ways to a driver (the one provisioned for the installed browser, the one
// beside the program, the default lookup).

#include <memory>
#include <string>
#include <string_view>

#include "portal/browser_session.h"

namespace pellum::portal {

// For the crediting and pre-populated download missions. Logs each stage; when
// the browser cannot be started it logs at CRITICAL, shows the "Browser Error"
// box and returns null: callers must test the result.
[[nodiscard]] std::unique_ptr<BrowserSession> setup_browser();

// For the PDF download missions. Logs nothing; the failure of the last attempt
// is thrown (a webdriver::WebDriverError).
[[nodiscard]] std::unique_ptr<BrowserSession> setup_browser_pdf();

// The text of the "Browser Error" box for a failure's text.
std::string browser_error_text(std::string_view failure);

}  // namespace pellum::portal
