/*
 * Runs login_semi_otomatis against the fake portal and checks the wait for a sign-in, the question
 * about the profile that follows, and what happens when the user declines, closes the window or
 * finishes in another tab. The call blocks the test's thread, so anything that must happen
 * meanwhile runs on a second thread, which is joined before its results are read. The first test
 * runs in real time; the others shorten the pauses through scale_clock.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "portal/login.h"
#include "portal_fixture.h"
#include "webdriver/errors.h"

namespace pellum::portal {
namespace {

using Clock = std::chrono::steady_clock;
using LoginTest = PortalTest;

const std::string kQuestion =
    "Pastikan Profil 'IMPERSONATE' sudah benar di Coretax.\nKlik Lanjutkan jika Dashboard Coretax sudah siap diproses.";

TEST_F(LoginTest, ASignInThatMovesOnIsSeenWithinASecondAndTheProfileConfirmed) {
    // Real time: the one-second rhythm is what is measured.
    portal_.set_state({{"login", {{"redirect_after_ms", 1500}}}});
    start_browser();
    BrowserWait wait(browser(), 10);
    browser().get(settings_.settings().URL_LOGIN);
    const auto start = Clock::now();
    std::optional<Clock::time_point> asked;
    // The hook runs before the box is answered, so this marks the moment the question appears and
    // not the moment the login call returns.
    boxes_->on_show = [&](const ScriptedBoxes::Shown&) { asked = Clock::now(); };
    // The move is timed by the page's own report of it: the page starts its
    // redirect only once it has loaded, which takes its own while.
    std::optional<Clock::time_point> moved;
    // The watcher writes moved and the test reads it only after join(), so no lock is needed. If
    // the event does not come within 20 seconds, moved stays empty and the ASSERT below fails.
    std::thread watch_move([&] {
        if (portal_.wait_for_events("signed-in", 1, std::chrono::seconds(20))) moved = Clock::now();
    });

    login_semi_otomatis(browser(), wait);
    watch_move.join();

    ASSERT_TRUE(asked);
    ASSERT_TRUE(moved);
    // The sign-in page itself never passed: the question came after the move,
    // within one poll of it, plus the 2 s pause.
    EXPECT_GT(std::chrono::duration<double>(*asked - start).count(), 1.5 + 2.0);
    const double after_move = std::chrono::duration<double>(*asked - *moved).count();
    EXPECT_GT(after_move, 2.0);
    // The limit is 3.5 s: up to 1 s until the next poll notices the move, the 2 s pause, and half
    // a second of slack for the browser's replies.
    EXPECT_LT(after_move, 1.0 + 2.0 + 0.5);
    const auto boxes = boxes_->shown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, platform::BoxKind::question);
    EXPECT_EQ(boxes[0].title, "Konfirmasi Profil Coretax");
    EXPECT_EQ(boxes[0].text, kQuestion);
    EXPECT_EQ(logged("WAIT"), std::vector<std::string>{"Menunggu Login User..."});
    EXPECT_EQ(logged("INFO"), std::vector<std::string>{"Login Terdeteksi!"});
    EXPECT_EQ(logged("OK"), std::vector<std::string>{"Profil OK & Terdaftar. Lanjut..."});
}

TEST_F(LoginTest, ARefusedProfileRaisesUserCancelWithTheStopLine) {
    scale_clock(0.05);
    start_browser();
    BrowserWait wait(browser(), 10);
    open("/dashboard-portal/id-ID/home");
    // Must be queued before the call, because ScriptedBoxes answers yes when its queue is empty.
    // The home page already counts as signed in, so the question comes without any sign-in.
    boxes_->answer_next(platform::BoxAnswer::declined);
    EXPECT_THROW(login_semi_otomatis(browser(), wait), UserCancelError);
    EXPECT_EQ(logged("STOP"), std::vector<std::string>{"Dibatalkan oleh Pengguna."});
    EXPECT_TRUE(logged("OK").empty());
}

// sleep_for is not scaled, so the window closes half a real second into the wait. The error must
// then come out of the wait instead of being taken for a page that is not ready yet, and the
// question must not be asked.
TEST_F(LoginTest, ClosingTheBrowserDuringTheWaitEndsItWithAnError) {
    scale_clock(0.05);
    start_browser();
    BrowserWait wait(browser(), 10);
    browser().get(settings_.settings().URL_LOGIN);
    std::thread user([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        browser().close_window();
    });
    const auto start = Clock::now();
    EXPECT_THROW(login_semi_otomatis(browser(), wait), webdriver::SessionGoneError);
    user.join();
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 5.0);
    EXPECT_TRUE(boxes_->shown().empty());
}

TEST_F(LoginTest, ASignInFinishedInAnotherTabIsFollowed) {
    scale_clock(0.05);
    start_browser();
    BrowserWait wait(browser(), 10);
    browser().get(settings_.settings().URL_LOGIN);
    const auto home = portal_.url("/dashboard-portal/id-ID/home");
    std::string tab;
    std::thread user([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        tab = browser().new_tab();
        browser().close_window();  // the tab the sign-in began in
        // Gives the polling loop time to meet the closed tab before the new one reaches the home
        // page, which is the case under test.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        browser().get(home);
    });
    login_semi_otomatis(browser(), wait);
    user.join();
    // The session must end on the new tab, since the work after the login goes on in whichever
    // window is current.
    EXPECT_EQ(browser().current_window(), tab);
    EXPECT_EQ(browser().current_url(), home);
    EXPECT_EQ(logged("OK"), std::vector<std::string>{"Profil OK & Terdaftar. Lanjut..."});
}

}  // namespace
}  // namespace pellum::portal
