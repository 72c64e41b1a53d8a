/*
 * Guards one process-wide string with one mutex, held for both the copy out and the swap in.
 */
#include "config/progress_text.h"

#include <mutex>

namespace pellum::config {
namespace {
std::mutex progress_mutex;
std::string progress_value;
}  // namespace

std::string progress_text() {
    std::lock_guard lock(progress_mutex);
    return progress_value;
}

void set_progress_text(std::string text) {
    std::lock_guard lock(progress_mutex);
    // The old text leaves in the parameter and is freed after the lock is released.
    progress_value.swap(text);
}

}  // namespace pellum::config
