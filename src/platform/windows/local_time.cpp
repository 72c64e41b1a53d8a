/*
 * Converts a time to local calendar fields with the Windows localtime_s, which takes the result
 * first.
 */
#include "platform/local_time.h"

namespace pellum::platform {

std::tm local_time(std::time_t when) {
    std::tm local{};
    localtime_s(&local, &when);
    return local;
}

}  // namespace pellum::platform
