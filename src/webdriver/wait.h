#pragma once
// Explicit waits: a condition tested at once and then every poll interval until it
// holds or the time-out has passed (TimeoutError). A search that finds nothing, or
// an element that left the page meanwhile, counts as "not yet"; a session that is
// gone ends the wait at once with SessionGoneError; any other failure passes through.
// Time runs on the clock service, so tests can scale it.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "webdriver/element.h"
#include "webdriver/locator.h"
#include "webdriver/session.h"

namespace pellum::webdriver {

class BrowserWait {
public:
    static constexpr double default_poll_seconds = 0.5;

    BrowserWait(Session& session, double timeout_seconds, double poll_seconds = default_poll_seconds);

    Element until_present(const By& by);
    Element until_visible(const By& by);
    Element until_clickable(const By& by);  // displayed and enabled
    // True once the first matching element is not displayed (none at all counts).
    bool until_invisible(const By& by);

    // A condition of the caller's own on the session: it returns bool, or an
    // optional that holds the result once the condition is met.
    template <class Condition>
    auto until(Condition&& condition, std::string_view description = "a condition of the caller") {
        using Result = std::invoke_result_t<Condition&, Session&>;
        if constexpr (std::is_same_v<Result, bool>) {
            poll([&] { return condition(session_); }, description);
            return true;
        } else {
            Result result{};
            poll(
                [&] {
                    result = condition(session_);
                    return result.has_value();
                },
                description);
            return std::move(*result);
        }
    }

    Session& session() { return session_; }
    double timeout_seconds() const { return timeout_seconds_; }

private:
    void poll(const std::function<bool()>& attempt, std::string_view description);
    Session& session_;
    double timeout_seconds_;
    double poll_seconds_;
};

}  // namespace pellum::webdriver
