// Starts the fake portal by hand: fake_portal_runner [state.json]
// Prints the sign-in address and serves until interrupted (Ctrl+C).
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iostream>

#include "portal/fake_portal.h"

namespace {
// The handler does no more than set this flag, since little else is allowed inside a signal
// handler. The loop in main() sees the change because the flag is volatile.
volatile std::sig_atomic_t stop_requested = 0;
void on_signal(int) { stop_requested = 1; }
}  // namespace

int main(int argc, char** argv) {
    nlohmann::json state = nlohmann::json::object();
    if (argc > 1) {
        std::ifstream in(argv[1]);
        state = nlohmann::json::parse(in, nullptr, false);
        // Parsing does not throw here, so a missing file and malformed JSON both end with exit
        // code 2 before a port is taken.
        if (!in || state.is_discarded()) {
            std::cerr << "Cannot read a JSON state from " << argv[1] << "\n";
            return 2;
        }
    }
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);
    pellum::fakes::FakePortal portal(state);
    std::cout << "Fake portal on " << portal.base_url() << "\n"
              << "Sign-in page: " << portal.url("/identityproviderportal/Account/Login") << "\n"
              << "Run the program against it with PELLUM_PORTAL_URL=" << portal.base_url() << "\n"
              << "Events: " << portal.url("/__fake/events") << std::endl;
    while (!stop_requested) pause();
    // Leaving main() destroys the portal, and its destructor stops the server and joins the
    // thread.
    return 0;
}
