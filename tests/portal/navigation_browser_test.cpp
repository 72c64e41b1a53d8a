/*
 * Checks in a real browser how the portal's pages are reached and refreshed and how the taxpayer
 * number is read. Results are taken from the browser's address, the events the fake portal
 * recorded and the captured log. The fixture's constructor has the browser running before a test
 * body begins, so a test only opens the page it needs.
 */
#include <gtest/gtest.h>

#include "portal/navigation.h"
#include "portal_fixture.h"

namespace pellum::portal {
namespace {

class NavigationTest : public PortalTest {
protected:
    // The base constructor has already installed the paths of the test browser and driver, which
    // start_browser depends on.
    NavigationTest() {
        scale_clock(0.05);
        start_browser();
    }
};

TEST_F(NavigationTest, LoadsOnlyWhenTheAddressDiffers) {
    const auto list = settings_.settings().URL_INPUT_TAX;
    open("/dashboard-portal/id-ID/home");
    navigasi_paksa(browser(), list);
    EXPECT_EQ(browser().current_url(), list);
    EXPECT_EQ(logged("NAV"), std::vector<std::string>{"Navigasi ke Menu..."});

    // With the events emptied, an empty "load" list shows that the second call loaded nothing. The
    // log is not emptied, so its count stays at 1 here and reaches 2 after the next call.
    portal_.clear_events();
    navigasi_paksa(browser(), list);
    EXPECT_TRUE(portal_.events("load").empty());
    EXPECT_EQ(logged("NAV").size(), 1u);

    navigasi_paksa(browser(), list + "?tab=2");  // another query is another address
    EXPECT_EQ(portal_.events("load").size(), 1u);
    EXPECT_EQ(logged("NAV").size(), 2u);
}

TEST_F(NavigationTest, NeverFailsEvenWithTheBrowserGone) {
    open("/dashboard-portal/id-ID/home");
    browser().close_window();
    EXPECT_NO_THROW(navigasi_paksa(browser(), settings_.settings().URL_INPUT_TAX));
}

TEST_F(NavigationTest, RefreshClicksTheTablesButtonOrWarns) {
    open("/fake/list");
    klik_refresh_eksekusi(browser());
    EXPECT_EQ(portal_.events("refresh").size(), 1u);
    EXPECT_TRUE(logged("WARN").empty());

    open("/dashboard-portal/id-ID/home");
    klik_refresh_eksekusi(browser());
    EXPECT_EQ(logged("WARN"), std::vector<std::string>{"Tombol Refresh tidak ditemukan."});
}

// The label comes first, and a longer run of digits in it is cut to its first 16. Without a number
// there, the page text is searched: 15 digits standing alone are accepted, while a run of 17 is
// refused whole and not cut. If neither gives a number, the result is sixteen zeros.
TEST_F(NavigationTest, ReadsTheTaxpayerNumberFromTheProfileOrThePage) {
    struct Case {
        nlohmann::json profile;
        std::string npwp;
    } cases[] = {
        {{{"label", "0123456789012345 - PT CONTOH"}, {"body_text", ""}}, "0123456789012345"},
        {{{"label", "NPWP 01234567890123456789"}, {"body_text", ""}}, "0123456789012345"},
        {{{"label", nullptr}, {"body_text", "NPWP: 987654321098765 aktif"}}, "987654321098765"},
        {{{"label", nullptr}, {"body_text", "Nomor 12345678901234567 terlalu panjang"}}, "0000000000000000"},
        {{{"label", "Tanpa nomor"}, {"body_text", "Selamat datang"}}, "0000000000000000"},
    };
    BrowserWait wait(browser(), 5);
    for (const auto& c : cases) {
        portal_.set_state({{"profile", c.profile}});
        open("/dashboard-portal/id-ID/home");
        EXPECT_EQ(ambil_npwp_login(browser(), wait), c.npwp) << c.profile.dump();
    }
    // Five cases but two entries: only a number read from the profile label is logged at this
    // level.
    EXPECT_EQ(logged("DEBUG"),
              (std::vector<std::string>{"NPWP Terbaca: 0123456789012345", "NPWP Terbaca: 0123456789012345"}));
}

}  // namespace
}  // namespace pellum::portal
