/*
 * Runs a body on its own detached thread and swallows whatever it throws.
 */
#include "shell/common/daemon_thread.h"

#include <thread>

namespace pellum::shell {

void start_daemon(std::function<void()> body) {
    std::thread([body = std::move(body)] {
        try {
            body();
        } catch (...) {
        }
    }).detach();
}

}  // namespace pellum::shell
