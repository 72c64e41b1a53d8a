/*
 * Runs each wait as repeated attempts on the calling thread. The named waits phrase their
 * condition as a lambda for until(), which keeps the result and leaves the repetition, the
 * sleeping and the time-out to poll().
 */
#include "webdriver/wait.h"

#include <algorithm>
#include <cstdio>

#include "platform/clock.h"
#include "platform/seam.h"
#include "webdriver/errors.h"

namespace pellum::webdriver {
namespace {

// %g drops needless zeros for the message: 10.0 gives "10" and 0.5 gives "0.5".
std::string seconds_text(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", s);
    return text;
}

}  // namespace

BrowserWait::BrowserWait(Session& session, double timeout_seconds, double poll_seconds)
    : session_(session), timeout_seconds_(timeout_seconds), poll_seconds_(poll_seconds) {}

void BrowserWait::poll(const std::function<bool()>& attempt, std::string_view description) {
    auto& clock = platform::use<platform::Clock>();
    const auto deadline = clock.now() + platform::seconds(timeout_seconds_);
    for (;;) {
        try {
            if (attempt()) return;
        } catch (const NoSuchElementError&) {
        } catch (const StaleElementError&) {
        }
        // The deadline is checked after the attempt, so a time-out of 0 still gets one attempt.
        const auto now = clock.now();
        if (now >= deadline) break;
        // The sleep is cut to the time left, which gives a last attempt at the deadline: 1.2 s
        // polled every 0.5 s tries at about 0, 0.5, 1.0 and 1.2 s.
        clock.sleep_for(std::min(platform::seconds(poll_seconds_), deadline - now));
    }
    throw TimeoutError("timeout", "waited " + seconds_text(timeout_seconds_) + " s for " + std::string(description));
}

Element BrowserWait::until_present(const By& by) {
    // find() throws when nothing matches, so this optional is never empty; it is there to fit what
    // until() expects.
    return until([&](Session& s) { return std::optional<Element>(s.find(by)); },
                 "presence of element " + by.describe());
}

Element BrowserWait::until_visible(const By& by) {
    return until(
        [&](Session& s) -> std::optional<Element> {
            // Searched anew in each round, so an element the page replaces between the search and
            // the check is picked up the next time.
            auto e = s.find(by);
            if (!e.displayed()) return std::nullopt;
            return e;
        },
        "visibility of element " + by.describe());
}

Element BrowserWait::until_clickable(const By& by) {
    return until(
        [&](Session& s) -> std::optional<Element> {
            // Both checks apply to the element found in this round; one that is displayed but
            // disabled means another round.
            auto e = s.find(by);
            if (!e.displayed() || !e.enabled()) return std::nullopt;
            return e;
        },
        "element to be clickable " + by.describe());
}

bool BrowserWait::until_invisible(const By& by) {
    // The first match decides, as the portal's overlays are tested: a hidden
    // overlay left behind a shown one (or before it) is not waited for.
    return until(
        [&](Session& s) {
            // Caught here because poll() would take these exceptions as "not yet" and go on
            // waiting for an element that is already gone.
            try {
                return !s.find(by).displayed();
            } catch (const NoSuchElementError&) {
                return true;
            } catch (const StaleElementError&) {
                return true;  // gone from the page: invisible
            }
        },
        "invisibility of element " + by.describe());
}

}  // namespace pellum::webdriver
