/*
 * Ends an action on the portal: confirms it, reads the resulting notice if asked, closes the
 * notice and goes back. The memory of old notices lives in the page, as a WeakSet on its window:
 * set_notices_aside fills it and new_notices filters by it. It must therefore be filled before the
 * action whose answer is wanted. Loading a new document drops the set, and every displayed notice
 * then counts as new.
 */
#include "portal/popups.h"

#include <optional>
#include <vector>

#include "platform/clock.h"

namespace pellum::portal {
namespace {

// Shared by both scripts, so that the notices set aside and those read later are chosen by the
// same selector.
constexpr const char* kNotices = "document.querySelectorAll('.p-toast-message, .p-dialog')";

void confirm(BrowserSession& driver) {
    try {
        platform::pause_seconds(1);
        const auto buttons = driver.find_all(By::xpath(
            "//button[contains(., 'Ya') or contains(., 'Yes') or contains(., 'Simpan') or contains(., 'Confirm')]"));
        for (const auto& button : buttons) {
            // Buttons of hidden dialogs can match the text too, so the first displayed one is
            // taken.
            if (!button.displayed()) continue;
            klik_script(driver, button);
            break;
        }
    } catch (const std::exception&) {
    }
    // Outside the try, so the page gets this time even when no button was found.
    platform::pause_seconds(1.5);
}

void close_notice_and_back(BrowserSession& driver) {
    try {
        klik_script(driver, driver.find(By::xpath("//button[contains(., 'OK') or contains(., 'Tutup')]")));
    } catch (const std::exception&) {
    }
    // Has its own try, so that a missing notice button does not keep the browser from going back.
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

struct Notice {
    std::string whole;    // what the answer is told by
    std::string message;  // what the log shows: the content, without header and buttons
};

// The displayed notices not set aside, each text on one line.
std::vector<Notice> new_notices(BrowserSession& driver) {
    // Old notices are known by element, not by text: a new notice with the same words as the last
    // still counts. getClientRects() is empty for an element that is not rendered, which leaves
    // out hidden dialogs.
    const auto found = driver.execute(
        std::string("var old = window.__pellumOldNotices || new WeakSet();"
                    "function line(e) { return e ? e.innerText.replace(/\\s+/g, ' ').trim() : ''; }"
                    "return Array.from(") +
        kNotices +
        ").filter(function (e) { return !old.has(e) && e.getClientRects().length > 0; })"
        ".map(function (e) { return [line(e), line(e.querySelector('.p-dialog-content, .p-toast-message-text'))]; });");
    std::vector<Notice> out;
    for (const auto& n : found) {
        Notice notice{n.at(0).get<std::string>(), n.at(1).get<std::string>()};
        // A notice without a content part, or with an empty one, is logged by its whole text.
        if (notice.message.empty()) notice.message = notice.whole;
        if (!notice.whole.empty()) out.push_back(std::move(notice));
    }
    return out;
}

bool says(const Notice& notice, const char* word_a, const char* word_b) {
    const std::string lower = lower_ascii(notice.whole);
    return lower.find(word_a) != std::string::npos || lower.find(word_b) != std::string::npos;
}

// Failure is sought in all notices before success is sought in any: with "berhasil" and "gagal"
// both on screen the answer is a refusal. nullopt means no verdict yet and keeps the wait polling.
std::optional<PortalAnswer> telling_answer(const std::vector<Notice>& notices) {
    for (const auto& n : notices)
        if (says(n, "gagal", "failed")) return PortalAnswer{false, n.message};
    for (const auto& n : notices)
        if (says(n, "berhasil", "success")) return PortalAnswer{true, n.message};
    return std::nullopt;
}

PortalAnswer read_answer(BrowserSession& driver, BrowserWait& wait) {
    try {
        return wait.until([&](BrowserSession& session) { return telling_answer(new_notices(session)); });
    } catch (const std::exception&) {
    }
    try {
        // The wait ended without a verdict. A notice with neither word is still reported, as a
        // refusal with its text, so the caller can log it.
        const auto notices = new_notices(driver);
        if (!notices.empty()) return {false, notices.front().message};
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
        // Replaces any earlier set; notices still on screen are selected again and so stay old.
        driver.execute(std::string("window.__pellumOldNotices = new WeakSet(Array.from(") + kNotices + "));");
    } catch (const std::exception&) {
    }
}

PortalAnswer handle_popup_dan_back(BrowserSession& driver, BrowserWait& wait) {
    confirm(driver);
    // Must come before the closing step, which takes the notice and its page away.
    const PortalAnswer answer = read_answer(driver, wait);
    close_notice_and_back(driver);
    return answer;
}

}  // namespace pellum::portal
