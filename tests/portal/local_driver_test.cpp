// Runs from a folder that holds a chromedriver (see CMakeLists.txt).
#include <gtest/gtest.h>

#include <cstdlib>

#include "config/settings.h"
#include "portal/browser_startup.h"
#include "portal_fixture.h"

namespace pellum::portal {
namespace {

using LocalDriverTest = PortalTest;

// Both the configured path and PATH lead nowhere, so the start can only succeed with the driver in
// the folder the test runs from. One warning about the first attempt is expected, but no error
// box, because the start succeeds in the end.
TEST_F(LocalDriverTest, WhenTheProvidedDriverFailsTheOneBesideTheProgramIsUsed) {
    auto s = config::settings();
    s.CHROMEDRIVER_PATH = "/nonexistent/chromedriver";
    config::install_settings(std::move(s));
    // Copied into a string because setenv may invalidate the pointer that getenv returned. PATH is
    // put back right after the start, before an ASSERT can leave the test early.
    const std::string saved_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", "/nonexistent", 1);  // the provided driver cannot come from PATH either
    browser_ = setup_browser();
    setenv("PATH", saved_path.c_str(), 1);

    ASSERT_TRUE(browser_);
    open("/dashboard-portal/id-ID/home");
    EXPECT_EQ(browser().title(), "Coretax - Beranda");
    EXPECT_EQ(logged("INIT"), (std::vector<std::string>{"Sinkronisasi Versi Chrome Otomatis...",
                                                        "Menggunakan Local Driver (Fallback)..."}));
    const auto warnings = logged("WARN");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings[0].starts_with("Auto-Driver Gagal: ")) << warnings[0];
    EXPECT_TRUE(boxes_->shown().empty());
}

}  // namespace
}  // namespace pellum::portal
