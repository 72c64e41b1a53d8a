#pragma once
// Settings for a bridge object under test: every outside address (publisher service,
// health address, public resolver, Telegram) on a closed port of 127.0.0.1, data and
// output folders in a temporary folder, and a fast clock for the shell's pauses.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "net/service_endpoints.h"
#include "platform/clock.h"
#include "platform/seam.h"
#include "shell/pellum_desktop_api.h"
#include "test_settings.h"

namespace pellum::test {

// A port on 127.0.0.1 where nothing listens (something did a moment ago).
inline int closed_local_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

class OfflineShell {
public:
    explicit OfflineShell(double clock_scale = 0.01) : clock_(std::make_shared<platform::ScaledClock>(clock_scale)) {
        const auto dead = "http://127.0.0.1:" + std::to_string(closed_local_port());
        auto s = settings_.settings();
        s.DRAVO_API_BASE_URL = dead + "/api/pellum";
        s.DRAVO_API_FALLBACK_URL = "";
        s.TELEGRAM_API_BASE = dead;
        config::install_settings(s);
        net::ServiceEndpoints e;
        e.SERVICE_API_HOST = "127.0.0.1";
        e.SERVICE_API_PORT = closed_local_port();
        e.SERVICE_HEALTH_URL = dead + "/health";
        e.SERVICE_DOMAIN = "publisher.example";
        e.PUBLIC_DNS_PROBE_HOST = "127.0.0.1";
        e.PUBLIC_DNS_PROBE_PORT = closed_local_port();
        net::install_service_endpoints(e);
    }
    const config::Settings& settings() const { return settings_.settings(); }
    const std::filesystem::path& root() const { return settings_.root(); }

    // Closes the window for `api`, drops the test's reference and waits until every
    // thread the object started has let go of it, so that no thread outlives the
    // doubles of the test. False when one still holds it after `timeout`.
    static bool close_and_release(std::shared_ptr<shell::PellumDesktopAPI>& api,
                                  std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
        api->app_alive = false;
        std::weak_ptr<shell::PellumDesktopAPI> weak = api;
        api.reset();
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (!weak.expired()) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

private:
    TestSettings settings_;
    std::shared_ptr<platform::ScaledClock> clock_;
    platform::Override<platform::Clock> clock_override_{clock_};
};

}  // namespace pellum::test
