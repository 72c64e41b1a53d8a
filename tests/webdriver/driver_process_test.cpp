/*
 * Starts real chromedrivers and small shell scripts posing as drivers, to check how
 * DriverProcess::start succeeds and how it fails. In the failing cases shown, whether the program
 * exits, hangs or does not exist, the caller gets a SessionNotCreatedError.
 */
#include "webdriver/driver_process.h"

#include <gtest/gtest.h>

#include "portal/browser_test_run.h"
#include "temp_folder.h"
#include "webdriver/errors.h"

namespace pellum::webdriver {
namespace {

TEST(DriverProcess, TwoDriversGetTwoFreeLocalPorts) {
    auto a = DriverProcess::start(fakes::test_chromedriver());
    // Started while the first still runs, so the two cannot share a port.
    auto b = DriverProcess::start(fakes::test_chromedriver());
    EXPECT_TRUE(a->base_url().starts_with("http://127.0.0.1:"));
    EXPECT_NE(a->base_url(), b->base_url());
    EXPECT_TRUE(a->running());
    a->end();
    EXPECT_FALSE(a->running());
    // Ending one driver must leave the other alone.
    EXPECT_TRUE(b->running());
}

TEST(DriverProcess, AProgramThatEndsAtOnceFailsWithWhatItSaid) {
    test::TempFolder folder;
    test::write_file(folder / "broken-driver", "#!/bin/sh\necho 'cannot bind: address in use'\nexit 3\n");
    // The execute permission is needed, or the start would fail before the script could print
    // anything.
    std::filesystem::permissions(folder / "broken-driver", std::filesystem::perms::owner_all);
    try {
        DriverProcess::start(folder / "broken-driver");
        FAIL() << "started";
    } catch (const SessionNotCreatedError& e) {
        EXPECT_NE(std::string(e.what()).find("ended before it was ready"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("cannot bind: address in use"), std::string::npos) << e.what();
    }
}

TEST(DriverProcess, AProgramThatNeverGetsReadyIsEndedAfterTheLimit) {
    test::TempFolder folder;
    // exec replaces the shell with sleep, so the process that was started is the sleeper itself
    // and ending it leaves no child behind.
    test::write_file(folder / "silent-driver", "#!/bin/sh\nexec sleep 30\n");
    std::filesystem::permissions(folder / "silent-driver", std::filesystem::perms::owner_all);
    // The limit of 300 ms is far below the 30 s sleep, so the limit decides the outcome.
    EXPECT_THROW(DriverProcess::start(folder / "silent-driver", std::chrono::milliseconds(300)),
                 SessionNotCreatedError);
}

TEST(DriverProcess, AMissingProgramFails) {
    EXPECT_THROW(DriverProcess::start("/nonexistent/chromedriver"), SessionNotCreatedError);
}

}  // namespace
}  // namespace pellum::webdriver
