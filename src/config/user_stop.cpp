#include "config/user_stop.h"

#include <atomic>

namespace pellum::config {
namespace {

// A count rather than a flag: a run started after a stop is not ended by it.
std::atomic<unsigned long long> stop_requests{0};

}  // namespace

void request_user_stop() { ++stop_requests; }

UserStopMark::UserStopMark() : seen_(stop_requests.load()) {}

bool UserStopMark::stopped() const { return stop_requests.load() != seen_; }

}  // namespace pellum::config
