#pragma once
// The settings every mission test against the fake portal in a real Chromium starts from.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "config/settings.h"
#include "fake_bot_api.h"
#include "portal/browser_options.h"
#include "portal/browser_test_run.h"
#include "portal/fake_portal.h"
#include "settings/user_settings.h"

namespace pellum::modules::testing {

// Points the settings at `fake_portal`, `telegram`, the test browser and `output`, after
// `own_pages` has named the mission's pages; the Telegram token's key and the
// browser's profile live in `profile`, not in the user's folders.
inline void install_mission_settings(fakes::FakePortal& fake_portal, test::FakeBotApi& telegram,
                                     const std::filesystem::path& output, const std::filesystem::path& profile,
                                     const std::function<void(config::Settings&)>& own_pages) {
    auto s = config::settings();
    s.PORTAL_BASE_URL = fake_portal.base_url();
    s.URL_LOGIN = fake_portal.url("/identityproviderportal/Account/Login");
    own_pages(s);
    s.FOLDER_DOWNLOAD = output;
    s.TELEGRAM_API_BASE = telegram.base_url();
    s.CHROMIUM_PATH = fakes::test_chromium();
    s.CHROMEDRIVER_PATH = fakes::test_chromedriver();
    config::install_settings(s);
    ::setenv("XDG_CONFIG_HOME", (profile / "config").c_str(), 1);
    ASSERT_TRUE(settings::simpan_config_telegram(telegram.token(), "4242"));
    portal::set_test_run_switches(fakes::browser_test_switches(profile));
}

}  // namespace pellum::modules::testing
