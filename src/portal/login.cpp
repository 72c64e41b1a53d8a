#include "portal/login.h"

#include <string>
#include <vector>

#include "dialogs/confirmations.h"
#include "platform/clock.h"
#include "services/log.h"
#include "webdriver/errors.h"

namespace pellum::portal {
namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    for (auto& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

constexpr const char* kProfileQuestion =
    "Pastikan Profil 'IMPERSONATE' sudah benar di Coretax.\n"
    "Klik Lanjutkan jika Dashboard Coretax sudah siap diproses.";

// The tab the sign-in began in was closed: go on in the last open one. With no
// window left the browser is gone, and so is any chance of a sign-in.
void follow_open_window(BrowserSession& driver) {
    std::vector<std::string> handles;
    try {
        handles = driver.window_handles();
        if (!handles.empty()) driver.switch_to_window(handles.back());
    } catch (const webdriver::SessionGoneError&) {
        throw;
    } catch (const std::exception&) {
        return;  // a passing hitch: the next poll tries again
    }
    if (handles.empty()) throw webdriver::NoSuchWindowError("no such window", "every browser window was closed");
}

}  // namespace

bool is_signed_in_address(std::string_view address) {
    return address.find("portal") != std::string_view::npos && lower(address).find("login") == std::string::npos;
}

void login_semi_otomatis(BrowserSession& driver, BrowserWait& /*wait*/) {
    services::catat_log("Menunggu Login User...", "WAIT");
    for (;;) {
        try {
            if (is_signed_in_address(driver.current_url())) {
                services::catat_log("Login Terdeteksi!");
                platform::pause_seconds(2);
                break;
            }
        } catch (const webdriver::NoSuchWindowError&) {
            follow_open_window(driver);
        } catch (const webdriver::SessionGoneError&) {
            throw;
        } catch (const std::exception&) {
            // A page in the middle of changing: not signed in yet.
        }
        platform::pause_seconds(1);
    }
    if (!dialogs::konfirmasi_aplikasi(kProfileQuestion, "Konfirmasi Profil Coretax")) {
        services::catat_log("Dibatalkan oleh Pengguna.", "STOP");
        throw UserCancelError();
    }
    services::catat_log("Profil OK & Terdaftar. Lanjut...", "OK");
    platform::pause_seconds(1.5);
}

}  // namespace pellum::portal
