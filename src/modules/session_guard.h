#pragma once
// The guard of the missions' optional steps: an ordinary failure of a step becomes
// the caller's fallback, but a browser that is gone ends the mission.

#include <exception>
#include <string>
#include <utility>

#include "services/log.h"
#include "webdriver/errors.h"

namespace pellum::modules {

// Runs `step`; on an ordinary failure runs `on_failure` with it and returns false.
template <class Step, class OnFailure>
bool guarded(Step&& step, OnFailure&& on_failure) {
    try {
        std::forward<Step>(step)();
        return true;
    } catch (const webdriver::SessionGoneError&) {
        throw;
    } catch (const std::exception& e) {
        std::forward<OnFailure>(on_failure)(e);
        return false;
    }
}

template <class Step>
bool guarded(Step&& step) {
    return guarded(std::forward<Step>(step), [](const std::exception&) {});
}

// Same, logging an ordinary failure as `prefix` and its text at `level`.
template <class Step>
bool guarded_logged(Step&& step, const std::string& prefix, const char* level) {
    return guarded(std::forward<Step>(step),
                   [&](const std::exception& e) { services::catat_log(prefix + e.what(), level); });
}

}  // namespace pellum::modules
