#pragma once
// A real Chromium, driven through a chromedriver of its own, on the fake portal.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "portal/fake_portal.h"
#include "temp_folder.h"
#include "webdriver/session.h"

namespace pellum::webdriver {

class BrowserTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Session& browser() { return *session_; }
    // Opens the blank page and puts `html` into its #app element.
    void show(const std::string& html);

    fakes::FakePortal portal_;
    test::TempFolder profile_;
    std::optional<Session> session_;
    int driver_pid_ = 0;
};

ChromeOptions test_options(const std::filesystem::path& profile);

}  // namespace pellum::webdriver
