/*
 * Exercises a whole browser session: navigation, finding, scripts, windows and the ways a session
 * ends. Each test gets a fresh browser from BrowserTest, and pages come from the fake portal or
 * from show(). The later tests separate a session that was quit, which gives InvalidSessionError,
 * from one whose browser or driver went away, which gives SessionGoneError.
 */
#include <gtest/gtest.h>

#include "browser_fixture.h"
#include "platform/processes.h"
#include "platform/seam.h"
#include "webdriver/errors.h"

namespace pellum::webdriver {
namespace {

using SessionTest = BrowserTest;

TEST_F(SessionTest, NavigatesBackAndRefreshes) {
    const auto login = portal_.url("/identityproviderportal/Account/Login");
    const auto home = portal_.url("/dashboard-portal/id-ID/home");
    browser().get(login);
    EXPECT_EQ(browser().current_url(), login);
    EXPECT_EQ(browser().title(), "Coretax - Masuk");
    browser().get(home);
    EXPECT_EQ(browser().title(), "Coretax - Beranda");
    browser().back();
    EXPECT_EQ(browser().current_url(), login);
    browser().refresh();
    EXPECT_EQ(browser().current_url(), login);
}

TEST_F(SessionTest, FindsByEveryStrategy) {
    show(R"(<p id="one" class="p-dropdown-label first">satu</p><p class="p-dropdown-label">dua</p>
            <em>tiga</em>)");
    EXPECT_EQ(browser().find(By::xpath("//p[2]")).text(), "dua");
    EXPECT_EQ(browser().find(By::css("p.first")).text(), "satu");
    EXPECT_EQ(browser().find(By::id("one")).text(), "satu");
    EXPECT_EQ(browser().find(By::tag_name("em")).text(), "tiga");
    // Two paragraphs carry this class; find() returns the first in document order, while
    // find_all() below returns both.
    EXPECT_EQ(browser().find(By::class_name("p-dropdown-label")).text(), "satu");
    EXPECT_EQ(browser().find_all(By::class_name("p-dropdown-label")).size(), 2u);
    // No match is an empty list for find_all() but an exception for find().
    EXPECT_TRUE(browser().find_all(By::xpath("//table")).empty());
    EXPECT_THROW(browser().find(By::xpath("//table")), NoSuchElementError);
}

TEST_F(SessionTest, ScriptsTakeAndReturnElements) {
    show(R"(<ul><li>a</li><li>b</li></ul>)");
    auto first = browser().find(By::xpath("//li[1]"));
    // The arguments arrive as an element, a string and a number, and JavaScript joins them: "a" +
    // "-" + 7 gives "a-7".
    EXPECT_EQ(browser().execute("return arguments[0].textContent + arguments[1] + arguments[2];", {first, "-", 7}),
              "a-7");
    const auto second = browser().execute("return document.querySelectorAll('li')[1];");
    // Elements come back from scripts as JSON references. is_element() recognises one and
    // element() turns it into a usable handle.
    ASSERT_TRUE(browser().is_element(second));
    EXPECT_EQ(browser().element(second).text(), "b");
    const auto all = browser().execute("return Array.from(document.querySelectorAll('li'));");
    ASSERT_EQ(all.size(), 2u);
    // Two handles to the same node compare equal, however each was obtained.
    EXPECT_EQ(browser().element(all[0]), first);
    EXPECT_THROW(browser().element(nlohmann::json(5)), std::invalid_argument);
}

TEST_F(SessionTest, AFailingScriptRaisesScriptError) {
    show("");
    EXPECT_THROW(browser().execute("return no_such_thing.x;"), ScriptError);
}

TEST_F(SessionTest, QuitEndsTheDriverAndLaterCommandsFail) {
    show("<p>x</p>");
    auto paragraph = browser().find(By::tag_name("p"));
    browser().quit();
    // The process id comes from the fixture, which saved it at start, so the check does not rely
    // on the session that was just quit.
    EXPECT_FALSE(platform::use<platform::Processes>().running(driver_pid_));
    EXPECT_THROW(browser().current_url(), InvalidSessionError);
    // Handles obtained earlier fail in the same way as the session they belong to.
    EXPECT_THROW(paragraph.text(), InvalidSessionError);
    browser().quit();  // twice is harmless
}

TEST_F(SessionTest, OpensSwitchesAndClosesTabs) {
    show("");
    const auto first = browser().current_window();
    const auto second = browser().new_tab();
    // Opening a tab does not move the session to it; commands go to the first window until
    // switch_to_window() is called.
    EXPECT_EQ(browser().current_window(), first);
    EXPECT_EQ(browser().window_handles().size(), 2u);
    browser().switch_to_window(second);
    browser().get(portal_.url("/dashboard-portal/id-ID/home"));
    browser().close_window();
    // The session still points at the closed tab. The browser lives on through the first window,
    // so switching back makes it usable again.
    EXPECT_THROW(browser().current_url(), NoSuchWindowError);
    browser().switch_to_window(first);
    // The first tab kept the page that show() had opened.
    EXPECT_EQ(browser().current_url(), portal_.url("/fake/blank"));
}

TEST_F(SessionTest, ClosingTheLastWindowLeavesTheSessionGone) {
    show("");
    // With no window left there is nothing to switch to, so the session counts as lost.
    browser().close_window();
    EXPECT_THROW(browser().current_url(), SessionGoneError);
}

TEST_F(SessionTest, ADeadDriverLeavesTheSessionGone) {
    show("");
    // Ends the driver process behind the session's back, unlike quit(), so the next command finds
    // nobody to answer it.
    platform::use<platform::Processes>().end(driver_pid_);
    EXPECT_THROW(browser().current_url(), SessionGoneError);
}

TEST_F(SessionTest, ReportsWhatTheDriverStarted) {
    EXPECT_EQ(browser().capabilities().value("browserName", ""), "chrome");
    EXPECT_FALSE(browser().id().empty());
}

}  // namespace
}  // namespace pellum::webdriver
