/*
 * Checks, without a browser, which addresses count as signed in and which text UserCancelError
 * carries.
 */
#include <gtest/gtest.h>

#include "portal/login.h"

namespace pellum::portal {
namespace {

// The address must contain "portal" as written and must not contain "login" in any case. The
// sign-in page has "portal" in its own path, so the first condition alone would let it pass. The
// second looks at the whole address, so next=LOGIN in a query or "relogin" after the # is refused
// too.
TEST(SignedInAddress, NeedsPortalAndNoLoginInAnyCase) {
    struct Case {
        const char* address;
        bool signed_in;
    } cases[] = {
        {"https://coretaxdjp.pajak.go.id/e-invoice-portal/id-ID/input-tax", true},
        {"https://coretaxdjp.pajak.go.id/dashboard-portal/id-ID/home?x=1#top", true},
        // The sign-in page itself: "Login" with a capital L must not pass.
        {"https://coretaxdjp.pajak.go.id/identityproviderportal/Account/Login", false},
        {"https://coretaxdjp.pajak.go.id/identityproviderportal/account/login?ReturnUrl=%2F", false},
        {"https://host/e-invoice-portal/id-ID/home?next=LOGIN", false},
        {"https://host/e-invoice-portal/#/relogin", false},
        {"about:blank", false},
        {"chrome-error://chromewebdata/", false},
        {"https://host/Portal/home", false},  // "portal" itself is compared as written
    };
    for (const auto& c : cases) EXPECT_EQ(is_signed_in_address(c.address), c.signed_in) << c.address;
}

TEST(UserCancel, CarriesTheTextMissionsLookFor) {
    EXPECT_STREQ(UserCancelError().what(), "User Cancel");
}

}  // namespace
}  // namespace pellum::portal
