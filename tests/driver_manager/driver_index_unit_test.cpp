/*
 * Checks find_driver_download against an index held as literal text, with no network or files
 * involved. One test follows lookups that succeed, from browser version and platform to a driver
 * version and address; the other runs a table of inputs that must each end in a DriverManagerError
 * with an exact message. Both draw on kIndex, where only the 156.0.8078 build can be answered.
 */
#include "driver_manager/driver_index.h"

#include <gtest/gtest.h>

#include "driver_manager/driver_manager_error.h"

namespace pellum::driver_manager {
namespace {

// The 120.0.6099 build offers only the browser, and the 119.0.6045 build has a driver but a
// version with path parts in it, so each fails for a reason of its own.
const char* kIndex = R"({
  "timestamp": "2026-12-01T00:00:00.000Z",
  "builds": {
    "156.0.8078": {"version": "156.0.8078.159", "revision": "1",
      "downloads": {"chrome": [{"platform": "linux64", "url": "https://h/chrome-linux64.zip"}],
                    "chromedriver": [{"platform": "linux64", "url": "https://h/156/chromedriver-linux64.zip"},
                                     {"platform": "win64", "url": "https://h/156/chromedriver-win64.zip"},
                                     {"platform": "win32", "url": "https://h/156/chromedriver-win32.zip"}]}},
    "120.0.6099": {"version": "120.0.6099.71", "revision": "2",
      "downloads": {"chrome": [{"platform": "linux64", "url": "https://h/120/chrome-linux64.zip"}]}},
    "119.0.6045": {"version": "../../119", "downloads": {"chromedriver": [{"platform": "linux64", "url": "https://h/x.zip"}]}}
  }
})";

// The text must parse: the optional is dereferenced without a check.
Version v(const char* text) { return *parse_version(text); }

TEST(DriverIndex, TheBrowsersBuildAndPlatformChooseTheDriver) {
    // Browser 156.0.8078.99 gets driver 156.0.8078.159: the first three parts select the build,
    // and the last may differ.
    const auto found = find_driver_download(kIndex, v("156.0.8078.99"), "win64");
    EXPECT_EQ(found.version.text(), "156.0.8078.159");
    EXPECT_EQ(found.url, "https://h/156/chromedriver-win64.zip");
    EXPECT_EQ(find_driver_download(kIndex, v("156.0.8078.159"), "linux64").url,
              "https://h/156/chromedriver-linux64.zip");
}

TEST(DriverIndex, WhatTheIndexCannotAnswerIsAFailureThatSaysWhy) {
    struct Case {
        const char* name;
        std::string index;
        const char* browser;
        const char* failure;
    };
    const Case cases[] = {
        {"a build that is not listed", kIndex, "157.0.8100.1", "the driver index has no entry for browser build 157.0.8100"},
        {"a build without a driver", kIndex, "120.0.6099.71", "the driver index has no linux64 driver for build 120.0.6099"},
        {"a version that is not plain", kIndex, "119.0.6045.1",
         "the driver index gives no plain version for build 119.0.6045"},
        {"not JSON", "<html>404</html>", "156.0.8078.1", "the driver index is not JSON"},
        {"no builds", R"({"versions": []})", "156.0.8078.1", "the driver index has no builds"},
        {"builds of the wrong shape", R"({"builds": [1, 2]})", "156.0.8078.1", "the driver index has no builds"},
        {"drivers of the wrong shape",
         R"({"builds": {"156.0.8078": {"version": "156.0.8078.2", "downloads": {"chromedriver": {"platform": "linux64"}}}}})",
         "156.0.8078.1", "the driver index has no linux64 driver for build 156.0.8078"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only DriverManagerError is caught, so a JSON type error escaping from a wrongly shaped
        // index fails the test as well.
        try {
            (void)find_driver_download(c.index, v(c.browser), "linux64");
            ADD_FAILURE() << "no failure";
        } catch (const DriverManagerError& e) {
            EXPECT_STREQ(e.what(), c.failure);
        }
    }
}

}  // namespace
}  // namespace pellum::driver_manager
