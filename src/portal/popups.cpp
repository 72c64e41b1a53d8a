#include "portal/popups.h"

#include <optional>
#include <vector>

#include "platform/clock.h"

namespace pellum::portal {
namespace {

constexpr const char* kNotices = "document.querySelectorAll('.p-toast-message, .p-dialog')";

void confirm(BrowserSession& driver) {
    try {
        platform::pause_seconds(1);
        const auto buttons = driver.find_all(By::xpath(
            "//button[contains(., 'Ya') or contains(., 'Yes') or contains(., 'Simpan') or contains(., 'Confirm')]"));
        for (const auto& button : buttons) {
            if (!button.displayed()) continue;
            klik_script(driver, button);
            break;
        }
    } catch (const std::exception&) {
    }
    platform::pause_seconds(1.5);
}

void close_notice_and_back(BrowserSession& driver) {
    try {
        klik_script(driver, driver.find(By::xpath("//button[contains(., 'OK') or contains(., 'Tutup')]")));
    } catch (const std::exception&) {
    }
    try {
        driver.back();
    } catch (const std::exception&) {
    }
    platform::pause_seconds(2);
}

std::string lower_ascii(std::string text) {
    for (auto& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The texts of the displayed notices not set aside, each on one line.
std::vector<std::string> new_notices(BrowserSession& driver) {
    const auto texts = driver.execute(std::string("var old = window.__pellumOldNotices || new WeakSet();"
                                                  "return Array.from(") +
                                      kNotices +
                                      ").filter(function (e) { return !old.has(e) && e.getClientRects().length > 0; })"
                                      ".map(function (e) { return e.innerText.replace(/\\s+/g, ' ').trim(); });");
    std::vector<std::string> out;
    for (const auto& t : texts)
        if (t.is_string() && !t.get<std::string>().empty()) out.push_back(t.get<std::string>());
    return out;
}

std::optional<PortalAnswer> telling_answer(const std::vector<std::string>& notices) {
    for (const auto& text : notices) {
        const std::string lower = lower_ascii(text);
        if (lower.find("gagal") != std::string::npos || lower.find("failed") != std::string::npos)
            return PortalAnswer{false, text};
    }
    for (const auto& text : notices) {
        const std::string lower = lower_ascii(text);
        if (lower.find("berhasil") != std::string::npos || lower.find("success") != std::string::npos)
            return PortalAnswer{true, text};
    }
    return std::nullopt;
}

PortalAnswer read_answer(BrowserSession& driver, BrowserWait& wait) {
    try {
        return wait.until([&](BrowserSession& session) { return telling_answer(new_notices(session)); });
    } catch (const std::exception&) {
    }
    try {
        const auto notices = new_notices(driver);
        if (!notices.empty()) return {false, notices.front()};
    } catch (const std::exception&) {
    }
    return {};
}

}  // namespace

void handle_popup_dan_back(BrowserSession& driver) {
    confirm(driver);
    close_notice_and_back(driver);
}

void set_notices_aside(BrowserSession& driver) {
    try {
        driver.execute(std::string("window.__pellumOldNotices = new WeakSet(Array.from(") + kNotices + "));");
    } catch (const std::exception&) {
    }
}

PortalAnswer handle_popup_dan_back(BrowserSession& driver, BrowserWait& wait) {
    confirm(driver);
    const PortalAnswer answer = read_answer(driver, wait);
    close_notice_and_back(driver);
    return answer;
}

}  // namespace pellum::portal
