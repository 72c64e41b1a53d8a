// How much of a WebDriver command is ours: N "find element" + "text" pairs on the
// fake portal's list page, next to N plain GET /status round trips on one kept-alive
// connection to the same chromedriver, and the CPU time this process spent.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "guarded_main.h"
#include "portal/browser_test_run.h"
#include "portal/fake_portal.h"
#include "temp_folder.h"
#include "webdriver/host_switches.h"
#include "webdriver/http_channel.h"
#include "webdriver/session.h"
#include "webdriver/wait.h"

namespace {

using namespace pellum;
using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Processor time of this process only: chromedriver and the browser are processes of their own,
// and time spent waiting for their answers adds nothing.
double cpu_ms(std::clock_t start) { return 1000.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC; }

// Throws on any failure; the session it owns ends its browser and driver then too.
int run(int pairs) {
    const nlohmann::json row = {"0400250000000001", "01-01-2025", "0123456789012345", "PT CONTOH", "APPROVED"};
    fakes::FakePortal portal(nlohmann::json{{"table", {{"rows", {row}}}}});
    test::TempFolder profile;

    webdriver::ChromeOptions options;
    options.binary = fakes::test_chromium();
    for (auto& s : webdriver::host_switches()) options.add_argument(s);
    for (auto& s : fakes::browser_test_switches(profile.path())) options.add_argument(s);

    auto driver = webdriver::DriverProcess::start(fakes::test_chromedriver());
    const std::string driver_url = driver->base_url();
    auto session = webdriver::Session::start(std::move(driver), options);
    session.get(portal.url("/fake/list"));
    // The list page's first cell is its check box; the row arrives with the table's lazy load.
    const auto by = webdriver::By::xpath("//tbody/tr[1]/td[2]");
    const auto first_cell = webdriver::BrowserWait(session, 10).until_present(by);
    if (first_cell.text() != "0400250000000001") {
        std::fprintf(stderr, "the page does not show the expected row\n");
        return 1;
    }

    auto cpu = std::clock();
    auto start = Clock::now();
    for (int i = 0; i < pairs; ++i) (void)session.find(by).text();
    const double pair_ms = ms_since(start) / pairs;
    const double pair_cpu_ms = cpu_ms(cpu) / pairs;

    webdriver::HttpChannel raw(driver_url);
    (void)raw.send("GET", "/status", "");
    cpu = std::clock();
    start = Clock::now();
    for (int i = 0; i < pairs; ++i) (void)raw.send("GET", "/status", "");
    const double status_ms = ms_since(start) / pairs;
    const double status_cpu_ms = cpu_ms(cpu) / pairs;

    std::printf("find element + text, %d pairs: %.3f ms per command (%.3f ms per pair)\n", pairs, pair_ms / 2,
                pair_ms);
    std::printf("  CPU of this process: %.4f ms per command\n", pair_cpu_ms / 2);
    std::printf("raw GET /status, %d round trips on one kept-alive connection: %.3f ms each\n", pairs, status_ms);
    std::printf("  CPU of this process: %.4f ms per round trip\n", status_cpu_ms);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return bench::guarded_main("webdriver_bench", [&] { return run(argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000); });
}
