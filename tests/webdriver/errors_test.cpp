/*
 * Feeds error replies to throw_error_reply and checks the exception type, its code and its text.
 * The type follows from the error code, except that some messages mean the browser is lost and
 * take priority. The text is made into one line, does not repeat the code and is limited in
 * length. reply() builds the JSON for these cases and raises() turns the type check into a yes or
 * no.
 */
#include "webdriver/errors.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

namespace pellum::webdriver {
namespace {

using nlohmann::json;

// Catches by reference, so a type derived from Expected counts as a match too. Another exception,
// or none at all, gives false.
template <class Expected>
bool raises(const json& value, long status = 404) {
    try {
        throw_error_reply(value, status);
    } catch (const Expected&) {
        return true;
    } catch (...) {
        return false;
    }
    return false;
}

json reply(const char* code, const char* message = "m") { return {{"error", code}, {"message", message}}; }

TEST(ErrorReply, EachCodeBecomesItsType) {
    EXPECT_TRUE(raises<NoSuchElementError>(reply("no such element")));
    EXPECT_TRUE(raises<StaleElementError>(reply("stale element reference")));
    EXPECT_TRUE(raises<TimeoutError>(reply("timeout")));
    EXPECT_TRUE(raises<TimeoutError>(reply("script timeout")));
    EXPECT_TRUE(raises<ClickInterceptedError>(reply("element click intercepted")));
    EXPECT_TRUE(raises<NotInteractableError>(reply("element not interactable")));
    EXPECT_TRUE(raises<SessionNotCreatedError>(reply("session not created")));
    EXPECT_TRUE(raises<ScriptError>(reply("javascript error")));
    EXPECT_TRUE(raises<InvalidSelectorError>(reply("invalid selector")));
    EXPECT_TRUE(raises<InvalidSessionError>(reply("invalid session id")));
    EXPECT_TRUE(raises<NoSuchWindowError>(reply("no such window")));
    // The same reply passes for NoSuchWindowError and for SessionGoneError, so a handler for the
    // broader type also sees a closed window.
    EXPECT_TRUE(raises<SessionGoneError>(reply("no such window")));
}

TEST(ErrorReply, ALostBrowserIsSessionGoneWhateverItsCode) {
    EXPECT_TRUE(raises<SessionGoneError>(reply("unknown error", "chrome not reachable")));
    EXPECT_TRUE(raises<SessionGoneError>(reply("unknown error", "disconnected: not connected to DevTools")));
    // The code alone is not enough: an unknown error whose message does not point to a lost
    // browser must not end the session.
    EXPECT_FALSE(raises<SessionGoneError>(reply("unknown error", "cannot determine loading status")));
}

TEST(ErrorReply, TextSaysTheCodeOnceAndTheCauseOnOneLine) {
    // A message that already begins with its code gets no second prefix. The code must end there
    // as a whole word, so "unknown errorless" is still prefixed. Line breaks become spaces: \r\n
    // gives one, and \n followed by two spaces gives three. A final line break is dropped. This
    // keeps text from a page from starting a line of its own in a log.
    const struct { const char* code; std::string message; std::string text; } cases[] = {
        {"session not created", "session not created\nfrom unknown error: no chrome binary at /x\n",
         "session not created from unknown error: no chrome binary at /x"},
        {"unknown error", "unknown error: net::ERR_NAME_NOT_RESOLVED\n  (Session info: chrome=131.0)",
         "unknown error: net::ERR_NAME_NOT_RESOLVED   (Session info: chrome=131.0)"},
        {"no such element", "Unable to locate element: {\"method\":\"xpath\"}",
         "no such element: Unable to locate element: {\"method\":\"xpath\"}"},
        {"unknown error", "unknown errorless", "unknown error: unknown errorless"},
        {"javascript error", "boom\r\n[00:00:00] [SUCCESS] forged", "javascript error: boom [00:00:00] [SUCCESS] forged"},
    };
    for (const auto& c : cases) {
        try {
            throw_error_reply(reply(c.code, c.message.c_str()), 500);
            ADD_FAILURE() << c.code;
        } catch (const WebDriverError& e) {
            // The code is kept apart from the text, exactly as the driver sent it.
            EXPECT_EQ(e.code(), c.code);
            EXPECT_EQ(std::string(e.what()), c.text);
        }
    }
}

TEST(ErrorReply, AHugeMessageIsCutAndMarked) {
    try {
        throw_error_reply(reply("javascript error", std::string(3'000'000, 'p').c_str()), 500);
        FAIL();
    } catch (const WebDriverError& e) {
        const std::string text = e.what();
        // Three million characters must shrink to under 1100 bytes, with the marker at the end
        // included.
        EXPECT_LT(text.size(), 1100u);
        EXPECT_TRUE(text.ends_with("p…[terpotong]")) << text.substr(0, 40);
    }
}

TEST(ErrorReply, AReplyWithoutErrorFieldsIsUnknownWithItsStatus) {
    try {
        // A null value has neither error nor message, so the HTTP status is the only detail left
        // to report.
        throw_error_reply(json(), 500);
        FAIL();
    } catch (const WebDriverError& e) {
        EXPECT_EQ(e.code(), "unknown error");
        EXPECT_STREQ(e.what(), "unknown error: HTTP 500");
    }
}

}  // namespace
}  // namespace pellum::webdriver
