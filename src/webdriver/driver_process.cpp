/*
 * Starts chromedriver with its output going to a fresh file, reads the chosen port from that file,
 * then polls /status until the driver is ready. A DriverProcess owns both the process and the
 * file: end() ends the one and removes the other, and the destructor calls it.
 */
#include "webdriver/driver_process.h"

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/processes.h"
#include "platform/seam.h"
#include "webdriver/errors.h"
#include "webdriver/http_channel.h"

namespace pellum::webdriver {
namespace {

// Chromedriver's own start line: "ChromeDriver was started successfully on port 45257."
int announced_port(const std::string& output) {
    const std::string marker = "started successfully on port ";
    const auto at = output.find(marker);
    // 0 means not announced yet; start() takes it as false and looks again on its next pass.
    if (at == std::string::npos) return 0;
    int port = 0;
    for (auto i = at + marker.size(); i < output.size() && output[i] >= '0' && output[i] <= '9'; ++i)
        port = port * 10 + (output[i] - '0');
    return port;
}

std::filesystem::path fresh_output_file() {
    static std::atomic<int> counter{0};
    std::error_code ec;
    auto folder = std::filesystem::temp_directory_path(ec);
    if (ec) folder = ".";
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    // The counter keeps names apart when two starts in this process read the same clock value.
    return folder / ("pellum-chromedriver-" + std::to_string(stamp) + "-" + std::to_string(counter++) + ".log");
}

bool reports_ready(HttpChannel& channel) {
    try {
        const auto reply = channel.send("GET", "/status", "", std::chrono::seconds(2));
        // Exceptions are off: a body that is not JSON gives a discarded value, which fails
        // is_object() and counts as not ready.
        const auto status = nlohmann::json::parse(reply.body, nullptr, false);
        return reply.status == 200 && status.is_object() && status.value("value", nlohmann::json::object())
                                                                 .value("ready", false);
    } catch (const DriverUnreachableError&) {
        // A port that does not answer yet is a normal stage of the start, so polling goes on.
        return false;
    }
}

// Counts all starts: attempts 1 and 2 may be followed by another, the third reports the failure.
constexpr int kPortAttempts = 3;

[[noreturn]] void fail(const std::string& why, const std::string& output) {
    std::string detail = why;
    if (!output.empty()) detail += ". Driver output: " + output.substr(0, 600);
    throw SessionNotCreatedError("session not created", detail);
}

}  // namespace

DriverProcess::DriverProcess(int pid, std::filesystem::path output_file)
    : pid_(pid), output_file_(std::move(output_file)) {}

std::unique_ptr<DriverProcess> DriverProcess::start(const std::filesystem::path& program,
                                                    std::chrono::milliseconds ready_limit) {
    // Real time on purpose: this bounds a program's start, not a step in a page.
    const auto deadline = std::chrono::steady_clock::now() + ready_limit;
    // The deadline was set before this loop, so all attempts share one ready_limit.
    for (int attempt = 1;; ++attempt) {
        auto output_file = fresh_output_file();
        int pid = 0;
        try {
            pid = platform::use<platform::Processes>().start({{program.string(), "--port=0"}, output_file, kind});
        } catch (const std::exception& e) {
            std::error_code ec;
            // No DriverProcess owns the file yet, so it has to be removed here.
            std::filesystem::remove(output_file, ec);
            fail("cannot start ChromeDriver " + program.string() + ": " + e.what(), "");
        }
        // From here on, leaving the scope by return, retry or throw settles ownership: unless
        // driver is returned, its destructor ends the process and removes the file.
        std::unique_ptr<DriverProcess> driver(new DriverProcess(pid, std::move(output_file)));

        std::unique_ptr<HttpChannel> channel;
        while (std::chrono::steady_clock::now() < deadline) {
            if (!channel) {
                if (const int port = announced_port(driver->output()))
                    channel = std::make_unique<HttpChannel>("http://127.0.0.1:" + std::to_string(port));
            }
            if (channel && reports_ready(*channel)) {
                driver->base_url_ = channel->base_url();
                return driver;
            }
            // A driver that has exited will not become ready, so the rest of the time limit is not
            // waited out.
            if (!driver->running()) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Read before end(), which deletes the file this text comes from.
        const auto output = driver->output();
        if (!driver->running()) {
            // The driver takes a free port for one address family and may find it taken
            // on the other meanwhile ("IPv4 port not available"): a new start picks anew.
            if (attempt < kPortAttempts && output.find("port not available") != std::string::npos) continue;
            fail("ChromeDriver " + program.string() + " ended before it was ready", output);
        }
        driver->end();
        fail("ChromeDriver " + program.string() + " was not ready within " +
                 std::to_string(ready_limit.count() / 1000) + " s",
             output);
    }
}

DriverProcess::~DriverProcess() { end(); }

// After end() the pid is no longer asked about, since the system may have given it to another
// process.
bool DriverProcess::running() const { return !ended_ && platform::use<platform::Processes>().running(pid_); }

void DriverProcess::end() {
    if (ended_) return;
    // Set first, so the destructor does nothing after an explicit end().
    ended_ = true;
    platform::use<platform::Processes>().end(pid_);
    std::error_code ec;
    std::filesystem::remove(output_file_, ec);
}

// Opens the file anew on each call to see what was added; once the file is gone the result is
// empty.
std::string DriverProcess::output() const {
    std::ifstream in(output_file_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace pellum::webdriver
