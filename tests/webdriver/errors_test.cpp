#include "webdriver/errors.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

namespace pellum::webdriver {
namespace {

using nlohmann::json;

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
    EXPECT_TRUE(raises<SessionGoneError>(reply("no such window")));
}

TEST(ErrorReply, ALostBrowserIsSessionGoneWhateverItsCode) {
    EXPECT_TRUE(raises<SessionGoneError>(reply("unknown error", "chrome not reachable")));
    EXPECT_TRUE(raises<SessionGoneError>(reply("unknown error", "disconnected: not connected to DevTools")));
    EXPECT_FALSE(raises<SessionGoneError>(reply("unknown error", "cannot determine loading status")));
}

TEST(ErrorReply, MessageKeepsCodeAndTheCauseOnOneLine) {
    try {
        throw_error_reply(reply("session not created", "session not created\nfrom unknown error: no chrome binary at /x\n"),
                          500);
        FAIL();
    } catch (const WebDriverError& e) {
        EXPECT_EQ(e.code(), "session not created");
        EXPECT_STREQ(e.what(), "session not created: session not created from unknown error: no chrome binary at /x");
    }
}

TEST(ErrorReply, AReplyWithoutErrorFieldsIsUnknownWithItsStatus) {
    try {
        throw_error_reply(json(), 500);
        FAIL();
    } catch (const WebDriverError& e) {
        EXPECT_EQ(e.code(), "unknown error");
        EXPECT_STREQ(e.what(), "unknown error: HTTP 500");
    }
}

}  // namespace
}  // namespace pellum::webdriver
