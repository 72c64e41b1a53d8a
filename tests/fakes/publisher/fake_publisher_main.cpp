// Runs the fake publisher's service until interrupted, for trying the program by hand:
//   fake_publisher [--tls] [--status N] [--body JSON] [--health N]
// prints the environment settings that point the program at it, then serves.

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "fake_publisher.h"

namespace {
// Set by the signal handler and read by the loop at the end of main(), which looks every 100 ms,
// so the program ends shortly after Ctrl+C.
volatile std::sig_atomic_t stop_requested = 0;
void on_signal(int) { stop_requested = 1; }
}  // namespace

int main(int argc, char** argv) {
    using pellum::fakes::FakePublisher;
    auto transport = FakePublisher::Transport::http;
    // Equal to the answer a new publisher starts with, so a run without options changes nothing.
    pellum::fakes::ScriptedAnswer answer{200, "{}", "application/json", {}};
    int health = 200;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option that needs a value but stands last matches no branch and ends in the usage
        // message.
        bool has_value = i + 1 < argc;
        if (arg == "--tls") {
            transport = FakePublisher::Transport::https_self_signed;
        } else if (arg == "--status" && has_value) {
            // The increment consumes the value, so the loop goes on behind it: after "--status
            // 503" the next argument read is the one following 503.
            answer.status = std::atoi(argv[++i]);
        } else if (arg == "--body" && has_value) {
            answer.body = argv[++i];
        } else if (arg == "--health" && has_value) {
            health = std::atoi(argv[++i]);
        } else {
            std::cerr << "usage: fake_publisher [--tls] [--status N] [--body JSON] [--health N]\n";
            return 2;
        }
    }
    FakePublisher publisher(transport);
    // The server is already running, but its address is printed only after both settings are in
    // place.
    publisher.set_standing_version_answer(answer);
    publisher.set_health_status(health);
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);
    std::cout << "DRAVO_API_BASE_URL=" << publisher.api_base() << "\n"
              << "PELLUM_SERVICE_API_HOST=127.0.0.1\n"
              << "PELLUM_SERVICE_API_PORT=" << publisher.port() << "\n"
              << "PELLUM_SERVICE_HEALTH_URL=" << publisher.health_url() << "\n"
              << "installer: " << publisher.installer_url("Setup_Pellum_by_Dravo.exe") << std::endl;
    while (!stop_requested) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Leaving main() destroys the publisher, which stops the server and joins its thread.
    return 0;
}
