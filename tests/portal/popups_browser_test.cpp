/*
 * Opens a form with a pop-up on the fake portal and checks which buttons handle_popup_dan_back
 * clicks, what it reports and that it returns to the list page. The function is called in two
 * forms: with the browser alone, and with a wait as well, where it returns whether the action was
 * accepted and what the notice said. The clicks are read from the portal's "dialog" events.
 */
#include <gtest/gtest.h>

#include "portal/popups.h"
#include "portal_fixture.h"

namespace pellum::portal {
namespace {

class PopupTest : public PortalTest {
protected:
    PopupTest() {
        scale_clock(0.05);
        start_browser();
    }
    // Opens the list, then the form with its pop-up, so that Back has somewhere to go.
    void open_popup(const nlohmann::json& popup) {
        portal_.set_state({{"popup", popup}});
        open("/e-invoice-portal/id-ID/input-tax");
        open("/fake/form");
        portal_.clear_events();
    }
    // Keeps the order in which the portal recorded the clicks, so comparing the result checks the
    // sequence as well as the labels.
    std::vector<std::string> clicked_buttons() {
        std::vector<std::string> out;
        for (const auto& e : portal_.events("dialog")) out.push_back(e["button"]);
        return out;
    }
};

// "Ya" comes first but is hidden, so "Yakin" is the one to click. "Simpan" is displayed too and
// must stay untouched, because one confirmation is enough. The notice that follows is then closed
// with its own button.
TEST_F(PopupTest, ClicksOnlyTheFirstDisplayedConfirmButtonThenTheNoticeThenGoesBack) {
    open_popup({{"open", true},
                {"buttons", {{{"label", "Ya"}, {"hidden", true}}, {{"label", "Yakin"}}, {{"label", "Simpan"}}}},
                {"notice", {{"buttons", {{{"label", "Tutup Semua"}}}}}}});
    handle_popup_dan_back(browser());
    EXPECT_EQ(clicked_buttons(), (std::vector<std::string>{"Yakin", "Tutup Semua"}));
    EXPECT_EQ(browser().current_url(), settings_.settings().URL_INPUT_TAX);
}

// The confirm labels are compared with their case, so "ya" does not count as "Ya". The way back to
// the list is taken all the same.
TEST_F(PopupTest, AButtonInLowerCaseIsNoConfirmButton) {
    open_popup({{"open", true}, {"buttons", {{{"label", "ya"}}}}});
    handle_popup_dan_back(browser());
    EXPECT_TRUE(clicked_buttons().empty());
    EXPECT_EQ(browser().current_url(), settings_.settings().URL_INPUT_TAX);
}

TEST_F(PopupTest, NoPopUpAtAllStillGoesBackAfterTheThreePauses) {
    open_popup({{"open", false}});
    // Installed only after open_popup, so the page loads before it and only the pauses of the call
    // are measured. They add up to exactly 1 + 1.5 + 2 = 4.5 s.
    auto clock = std::make_shared<platform::FakeClock>();
    platform::Override<platform::Clock> fake(clock);
    const auto before = clock->now();
    handle_popup_dan_back(browser());
    EXPECT_EQ(clock->now() - before, platform::seconds(1 + 1.5 + 2));
    EXPECT_TRUE(clicked_buttons().empty());
    EXPECT_EQ(browser().current_url(), settings_.settings().URL_INPUT_TAX);
}

TEST_F(PopupTest, TheAnswerIsTheNoticeReadBeforeItIsClosed) {
    using nlohmann::json;
    // A pop-up confirmed with "Ya" whose notice says `message`.
    const auto confirmed = [](const char* message) {
        return json{{"open", true},
                    {"buttons", {{{"label", "Ya"}}}},
                    {"notice", {{"message", message}, {"buttons", {{{"label", "OK"}}}}}}};
    };
    struct Case {
        const char* name;
        json popup;
        bool accepted;
        std::string notice;
    };
    // Only a notice that reports success counts as accepted. Any other notice gives false but
    // still hands its text on, so the caller can tell a refusal from silence, where the text is
    // empty.
    const Case cases[] = {
        {"success", confirmed("Data berhasil disimpan"), true, "Data berhasil disimpan"},
        {"refusal", confirmed("Gagal menyimpan: sudah dikreditkan"), false, "Gagal menyimpan: sudah dikreditkan"},
        {"a notice that says neither", confirmed("Sedang diproses"), false, "Sedang diproses"},
        {"no notice at all", {{"open", true}, {"buttons", {{{"label", "ya"}}}}}, false, ""},
        // the notice of the row before, still on screen when the action was clicked
        {"a notice set aside", {{"open", true}, {"message", "Data berhasil disimpan"}, {"buttons", {{{"label", "Tutup"}}}}},
         false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open_popup(c.popup);
        // Must come before the handling. In the last case a success notice is on screen from the
        // start; once set aside, it is not read as the answer to the new action, so the result is
        // not accepted and has no text.
        set_notices_aside(browser());
        BrowserWait wait(browser(), 2);
        const auto answer = handle_popup_dan_back(browser(), wait);
        EXPECT_EQ(answer.accepted, c.accepted);
        EXPECT_EQ(answer.notice, c.notice);
        EXPECT_EQ(browser().current_url(), settings_.settings().URL_INPUT_TAX);
    }
}

TEST_F(PopupTest, NeverFailsWithTheBrowserGone) {
    open_popup({{"open", true}});
    browser().close_window();
    EXPECT_NO_THROW(handle_popup_dan_back(browser()));
    BrowserWait wait(browser(), 1);
    // With the window gone the answer must be "not accepted", so that a lost browser cannot count
    // as a successful action.
    EXPECT_FALSE(handle_popup_dan_back(browser(), wait).accepted);
}

}  // namespace
}  // namespace pellum::portal
