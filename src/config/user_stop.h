#pragma once
// The user ends a running mission by closing the window or by the remote stop.
// Both end the browser under the mission, whose driver then stops answering: a
// mission that marked its start tells those failures from errors by the mark.

namespace pellum::config {

void request_user_stop();

// Marks a run's start; `stopped()` is true once the user ended the program after it.
class UserStopMark {
public:
    UserStopMark();
    bool stopped() const;

private:
    unsigned long long seen_;
};

}  // namespace pellum::config
