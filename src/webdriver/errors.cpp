#include "webdriver/errors.h"

#include <nlohmann/json.hpp>

#include "text/outside_text.h"

namespace pellum::webdriver {
namespace {

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// chromedriver reports a browser that has gone away as an "unknown error" too.
bool names_lost_browser(const std::string& message) {
    return contains(message, "not reachable") || contains(message, "disconnected") ||
           contains(message, "browser has closed") || contains(message, "session deleted");
}

// chromedriver often begins its message with the code itself ("unknown error: net::...").
std::string failure_text(const std::string& code, const std::string& message) {
    const bool says_code = message.starts_with(code) &&
                           (message.size() == code.size() || message[code.size()] == ':' || message[code.size()] == ' ');
    return says_code ? message : code + ": " + message;
}

}  // namespace

WebDriverError::WebDriverError(std::string code, const std::string& message)
    : std::runtime_error(failure_text(code, message)), code_(std::move(code)) {}

void throw_error_reply(const nlohmann::json& value, long http_status) {
    std::string code = "unknown error";
    std::string message = "HTTP " + std::to_string(http_status);
    if (value.is_object()) {
        if (value.contains("error") && value["error"].is_string()) code = value["error"].get<std::string>();
        if (value.contains("message") && value["message"].is_string()) message = value["message"].get<std::string>();
    }
    // One bounded line for logs: chromedriver puts the cause on a line of its own
    // ("session not created\nfrom unknown error: no chrome binary at ...") and may
    // quote a page's text.
    message = text::outside_text(message);
    while (!message.empty() && message.back() == ' ') message.pop_back();

    if (code == "no such element") throw NoSuchElementError(code, message);
    if (code == "stale element reference") throw StaleElementError(code, message);
    if (code == "timeout" || code == "script timeout") throw TimeoutError(code, message);
    if (code == "element click intercepted") throw ClickInterceptedError(code, message);
    if (code == "element not interactable") throw NotInteractableError(code, message);
    if (code == "session not created") throw SessionNotCreatedError(code, message);
    if (code == "javascript error") throw ScriptError(code, message);
    if (code == "invalid selector") throw InvalidSelectorError(code, message);
    if (code == "invalid session id") throw InvalidSessionError(code, message);
    if (code == "no such window") throw NoSuchWindowError(code, message);
    if (names_lost_browser(message)) throw SessionGoneError(code, message);
    throw WebDriverError(code, message);
}

}  // namespace pellum::webdriver
