// A real mission started from the dashboard: the output-tax PDF download in
// Chromium against the fake portal, from the dispatch back to standby.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "config/progress_text.h"
#include "dispatch_fixture.h"
#include "platform/message_box.h"
#include "portal/browser_options.h"
#include "portal/browser_test_run.h"
#include "portal/fake_portal.h"

namespace pellum::test {
namespace {

using shell::Json;
using namespace std::chrono_literals;

// Runs one mission with the real mission functions, in a real browser against the fake portal, and
// follows it through the state pushed to the recording window. The fixture installs the portal's
// addresses and the browser paths before it creates the bridge object, then binds the window. The
// test starts the mission, pushes the state itself until the running flag drops, and then compares
// the downloaded files and the recorded pushes.
class YesBox : public platform::MessageBox {
public:
    // The kind of box and its texts are ignored: any question is answered yes at once, so no
    // dialog can hold up the run.
    platform::BoxAnswer show(platform::BoxKind, const std::string&, const std::string&) override {
        return platform::BoxAnswer::yes;
    }
};

// The cells stand in table order, with the name third and the number last. `served_as` is the file
// name on the portal's side, kept different from the name the mission has to give the saved file.
Json invoice_row(const std::string& name, const std::string& number, const std::string& served_as) {
    return {{"cells", {"0123456789012345", "05/03/2025", name, "APPROVED", number}}, {"pdf", served_as}};
}

class PeriodMissionInBrowser : public ::testing::Test {
protected:
    PeriodMissionInBrowser() {
        // The settings are copied, changed and installed as a whole. The portal is a member and so
        // already exists here, which is why its address can be asked for.
        auto s = shell.settings();
        s.PORTAL_BASE_URL = portal.base_url();
        s.URL_LOGIN = portal.url("/identityproviderportal/Account/Login");
        s.CHROMIUM_PATH = fakes::test_chromium();
        s.CHROMEDRIVER_PATH = fakes::test_chromedriver();
        config::install_settings(s);
        portal::set_test_run_switches(fakes::browser_test_switches(profile.path()));
        // The rows are nested by year and then month, so the test has to ask for "2025" and
        // "Maret" to find these two invoices.
        portal.set_state({{"login", {{"redirect_after_ms", 100}}},
                          {"output_tax",
                           {{"data",
                             {{"2025",
                               {{"Maret",
                                 {invoice_row("PT Satu", "0001", "srv-1.pdf"),
                                  invoice_row("PT Dua", "0002", "srv-2.pdf")}}}}}}}}});
        api = shell::PellumDesktopAPI::create(shell::MissionEntries::real());
        api->bind_window(window);
    }
    ~PeriodMissionInBrowser() override {
        // The browser mission runs on another thread that may hold the bridge; the release
        // succeeds only when no such holder is left.
        EXPECT_TRUE(OfflineShell::close_and_release(api)) << "a thread still holds the bridge";
    }

    // Members are built in this order and destroyed in reverse. `api` stands last, so it goes
    // before the window, the overrides and the portal that it works with.
    OfflineShell shell{0.2};
    TempFolder profile;
    fakes::FakePortal portal;
    std::shared_ptr<RecordingWindow> window = std::make_shared<RecordingWindow>();
    platform::Override<platform::MessageBox> box{std::make_shared<YesBox>()};
    platform::Override<platform::Desktop> desktop{std::make_shared<RecordingDesktop>()};
    std::shared_ptr<shell::PellumDesktopAPI> api;
};

TEST_F(PeriodMissionInBrowser, TheOutputTaxDownloadRunsAndTheDashboardReturnsToStandby) {
    const auto answer = api->execute_period_mission("6. DOWNLOAD PDF FAKTUR KELUARAN", "2025", {"Maret"});
    ASSERT_EQ(answer["started"], true) << answer;

    // The connectivity worker pushes the state while a mission runs; here the test does.
    const auto until = std::chrono::steady_clock::now() + 240s;
    // The time limit keeps a stuck mission from blocking the whole test run; the assertion below
    // tells that case from a normal end.
    while (api->is_mission_running && std::chrono::steady_clock::now() < until) {
        api->sync_ui_state();
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_FALSE(api->is_mission_running) << "the mission did not finish";

    const auto output = shell.settings().FOLDER_DOWNLOAD;
    // The saved name is built from month, year, name and number, so "srv-1.pdf" must end up as
    // "Maret - 2025 - PT Satu - 0001.pdf".
    EXPECT_TRUE(std::filesystem::exists(output / "Maret - 2025 - PT Satu - 0001.pdf"));
    EXPECT_TRUE(std::filesystem::exists(output / "Maret - 2025 - PT Dua - 0002.pdf"));

    // The progress texts are gathered in push order, from the start through the polling above to
    // the finish.
    std::vector<std::string> progress;
    for (const auto& script : window->scripts_calling("onStateSync"))
        progress.push_back(arguments_of(script)[0]["progress_text"].get<std::string>());
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), "Menyiapkan misi: 6. DOWNLOAD PDF FAKTUR KELUARAN...");
    // This text only has to occur somewhere: how many pushes fall into the month's processing
    // depends on timing.
    EXPECT_NE(std::find(progress.begin(), progress.end(), "Sedang memproses Masa Pajak: Maret..."), progress.end());
    const auto last = arguments_of(window->scripts_calling("onStateSync").back())[0];
    EXPECT_EQ(last["is_running"], false);
    EXPECT_EQ(last["progress_text"], "Standby • Siap Menjalankan Misi");
    // Asking the bridge directly as well shows that the page's last push and the bridge's own
    // state agree.
    EXPECT_EQ(api->get_dashboard_state()["progress_text"], "Standby • Siap Menjalankan Misi");
}

}  // namespace
}  // namespace pellum::test
