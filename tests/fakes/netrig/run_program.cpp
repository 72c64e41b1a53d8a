/*
 * Starts a program through the process service and polls every 10 ms until it ends, ending it by
 * force after 30 seconds.
 */
#include "netrig/run_program.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/processes.h"
#include "platform/seam.h"

namespace pellum::netrig {

// The exit status is not examined, so a caller checks for the files it expects, as TestCa does.
void run_program(const std::vector<std::string>& argv, const std::filesystem::path& log) {
    auto& processes = platform::use<platform::Processes>();
    const int pid = processes.start({argv, log, "netrig"});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (processes.running(pid)) {
        if (std::chrono::steady_clock::now() > deadline) {
            processes.end(pid);
            throw std::runtime_error(argv[0] + " did not end");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace pellum::netrig
