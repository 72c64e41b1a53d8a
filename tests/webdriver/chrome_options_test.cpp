/*
 * Checks the JSON body that ChromeOptions builds for a new session, once with everything set and
 * once with nothing set.
 */
#include "webdriver/chrome_options.h"

#include <gtest/gtest.h>

namespace pellum::webdriver {
namespace {

TEST(ChromeOptions, NewSessionBodyCarriesBinaryArgsAndPrefsInOrderWithTheirTypes) {
    ChromeOptions o;
    o.binary = "/usr/bin/chromium";
    o.add_argument("--disable-gpu");
    o.add_argument("--start-maximized");
    o.set_pref("download.default_directory", "/tmp/out");
    o.set_pref("download.prompt_for_download", false);
    // An integer 0 next to the boolean false above: the two must stay different JSON types in the
    // body.
    o.set_pref("profile.default_content_settings.popups", 0);

    const auto body = o.new_session_body();
    const auto& always = body.at("capabilities").at("alwaysMatch");
    EXPECT_EQ(always.at("browserName"), "chrome");
    const auto& chrome = always.at("goog:chromeOptions");
    EXPECT_EQ(chrome.at("binary"), "/usr/bin/chromium");
    // Two plain strings in braces make a JSON array here, since only a list of key and value pairs
    // would become an object.
    EXPECT_EQ(chrome.at("args"), (nlohmann::ordered_json{"--disable-gpu", "--start-maximized"}));
    const auto& prefs = chrome.at("prefs");
    // Comparing the dumped text also pins the order of the keys, which must be the order of the
    // set_pref calls.
    EXPECT_EQ(prefs.dump(),
              R"({"download.default_directory":"/tmp/out","download.prompt_for_download":false,)"
              R"("profile.default_content_settings.popups":0})");
    EXPECT_TRUE(prefs.at("profile.default_content_settings.popups").is_number_integer());
}

TEST(ChromeOptions, LeavesOutWhatWasNotSet) {
    const auto chrome = ChromeOptions{}.new_session_body()["capabilities"]["alwaysMatch"]["goog:chromeOptions"];
    EXPECT_FALSE(chrome.contains("binary"));
    EXPECT_FALSE(chrome.contains("prefs"));
    // Unlike binary and prefs, args is present even when empty; at() would throw if the key were
    // absent.
    EXPECT_TRUE(chrome.at("args").empty());
}

}  // namespace
}  // namespace pellum::webdriver
