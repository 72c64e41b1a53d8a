/*
 * Builds the new-session JSON, with Chrome's own settings nested under goog:chromeOptions inside
 * capabilities.alwaysMatch.
 */
#include "webdriver/chrome_options.h"

namespace pellum::webdriver {

nlohmann::ordered_json ChromeOptions::new_session_body() const {
    nlohmann::ordered_json chrome = nlohmann::ordered_json::object();
    if (!binary.empty()) chrome["binary"] = binary.string();
    // Sent even when empty, as an empty array, while binary and prefs are left out.
    chrome["args"] = args;
    if (!prefs.empty()) chrome["prefs"] = prefs;
    nlohmann::ordered_json always;
    always["browserName"] = "chrome";
    always["goog:chromeOptions"] = std::move(chrome);
    nlohmann::ordered_json body;
    body["capabilities"]["alwaysMatch"] = std::move(always);
    return body;
}

}  // namespace pellum::webdriver
