#pragma once
// The narrow guard of the pre-populated downloads: an ordinary failure of a step
// becomes the caller's fallback, but a browser that is gone ends the mission.

#include <exception>
#include <utility>

#include "webdriver/errors.h"

namespace pellum::modules::excel_prepop {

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

}  // namespace pellum::modules::excel_prepop
