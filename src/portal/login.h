#pragma once
// The user signs in by hand in the mission's browser; the program waits for it
// and has the profile confirmed.

#include <stdexcept>
#include <string_view>

#include "portal/browser_session.h"

namespace pellum::portal {

// The user refused the profile confirmation. Missions know it by its type.
class UserCancelError : public std::runtime_error {
public:
    UserCancelError() : std::runtime_error("User Cancel") {}
};

// True for a portal page that is not a sign-in page: the address holds "portal"
// and holds "login" in no letter case (the sign-in page's own path is ".../Login").
bool is_signed_in_address(std::string_view address);

// Polls the address once a second, without a time limit, until it is signed in;
// then asks the profile question. Throws UserCancelError on refusal, and the
// session's webdriver::SessionGoneError once the browser has gone, since no
// sign-in can follow then; a closed tab with others still open is followed to
// the last open one. `wait` is accepted for the missions' calling form.
void login_semi_otomatis(BrowserSession& driver, BrowserWait& wait);

}  // namespace pellum::portal
