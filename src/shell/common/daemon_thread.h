#pragma once
// Threads that end with the process: started detached, with a top-level catch,
// because an escaping exception would end the whole program.

#include <functional>

namespace pellum::shell {

void start_daemon(std::function<void()> body);

}  // namespace pellum::shell
