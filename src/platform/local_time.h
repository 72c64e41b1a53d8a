#pragma once
// The calendar time in the user's time zone. Each system has its own thread-safe
// conversion; this is the one place that picks it.

#include <ctime>

namespace pellum::platform {

std::tm local_time(std::time_t when);

}  // namespace pellum::platform
