#pragma once
// Failures of WebDriver commands, one type per kind a caller tells apart.
// what() is the protocol's error code, ": " and the driver's message on one line,
// or the message alone when it begins with the code already.

#include <stdexcept>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace pellum::webdriver {

class WebDriverError : public std::runtime_error {
public:
    WebDriverError(std::string code, const std::string& message);
    // The W3C error code ("no such element", "unknown error", ...).
    const std::string& code() const { return code_; }

private:
    std::string code_;
};

class NoSuchElementError : public WebDriverError { using WebDriverError::WebDriverError; };
class StaleElementError : public WebDriverError { using WebDriverError::WebDriverError; };
// A command's own time-out, and the end of an explicit wait.
class TimeoutError : public WebDriverError { using WebDriverError::WebDriverError; };
class ClickInterceptedError : public WebDriverError { using WebDriverError::WebDriverError; };
class NotInteractableError : public WebDriverError { using WebDriverError::WebDriverError; };
class SessionNotCreatedError : public WebDriverError { using WebDriverError::WebDriverError; };
class ScriptError : public WebDriverError { using WebDriverError::WebDriverError; };
// An expression the browser cannot parse: a fault of the caller, never "not found".
class InvalidSelectorError : public WebDriverError { using WebDriverError::WebDriverError; };

// The browser or its driver is gone: no later command of the session can work.
class SessionGoneError : public WebDriverError { using WebDriverError::WebDriverError; };
class InvalidSessionError : public SessionGoneError { using SessionGoneError::SessionGoneError; };
class NoSuchWindowError : public SessionGoneError { using SessionGoneError::SessionGoneError; };
// No answer from the driver at all (it has ended, or never started).
class DriverUnreachableError : public SessionGoneError { using SessionGoneError::SessionGoneError; };

// Throws the failure that a driver's error reply names; `value` is the reply's "value".
[[noreturn]] void throw_error_reply(const nlohmann::json& value, long http_status);

}  // namespace pellum::webdriver
