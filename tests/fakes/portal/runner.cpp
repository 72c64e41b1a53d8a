// Starts the fake portal by hand: fake_portal_runner [--build primeng15|primeng17] [state.json]
// Prints the sign-in address and serves until interrupted (Ctrl+C).
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iostream>
#include <string_view>

#include "portal/fake_portal.h"

namespace {
// The handler does no more than set this flag, since little else is allowed inside a signal
// handler. The loop in main() sees the change because the flag is volatile.
volatile std::sig_atomic_t stop_requested = 0;
void on_signal(int) { stop_requested = 1; }
}  // namespace

int main(int argc, char** argv) {
    auto build = pellum::fakes::PortalBuild::primeng15;
    int arg = 1;
    if (argc > arg + 1 && std::string_view(argv[arg]) == "--build") {
        const auto named = pellum::fakes::build_named(argv[arg + 1]);
        if (!named) {
            std::cerr << "Unknown build " << argv[arg + 1] << " (primeng15 or primeng17)\n";
            return 2;
        }
        build = *named;
        arg += 2;
    }
    nlohmann::json state = nlohmann::json::object();
    if (argc > arg) {
        std::ifstream in(argv[arg]);
        state = nlohmann::json::parse(in, nullptr, false);
        if (!in || state.is_discarded()) {
            std::cerr << "Cannot read a JSON state from " << argv[arg] << "\n";
            return 2;
        }
    }
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);
    pellum::fakes::FakePortal portal(build, state);
    std::cout << "Fake portal (" << pellum::fakes::build_name(build) << ") on " << portal.base_url() << "\n"
              << "Sign-in page: " << portal.url("/identityproviderportal/Account/Login") << "\n"
              << "Run the program against it with PELLUM_PORTAL_URL=" << portal.base_url() << "\n"
              << "Events: " << portal.url("/__fake/events") << std::endl;
    while (!stop_requested) pause();
    return 0;
}
