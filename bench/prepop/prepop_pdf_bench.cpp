// Time per row of the invoice PDF run on one page of 25 rows, against its floor:
// the fixed pauses of a row (0.3 s after scrolling it into view, 0.6 s after it)
// plus the portal's delay in sending each PDF. The run is the mission itself,
// from the page's first PDF line to its audit line, on a clock at `--scale`.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>

#include "config/settings.h"
#include "guarded_main.h"
#include "modules/excel_prepop.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/message_box.h"
#include "platform/seam.h"
#include "portal/browser_options.h"
#include "portal/browser_test_run.h"
#include "portal/fake_portal.h"
#include "services/log.h"
#include "settings/base64.h"
#include "temp_folder.h"
#include "xlsx/table_writer.h"

namespace {

using namespace pellum;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

// Used as the portal's page size, the number of rows served and the number of downloads expected,
// so the whole run stays on one page and a short count shows up as a failure.
constexpr int kRows = 25;
// Seconds before scaling: run() multiplies this by the clock's scale, but adds the portal's delay
// unscaled.
constexpr double kRowPausesSeconds = 0.3 + 0.6;

// Answers every question with yes, so the run never waits for someone to click.
class Yes : public platform::MessageBox {
public:
    platform::BoxAnswer show(platform::BoxKind, const std::string&, const std::string&) override {
        return platform::BoxAnswer::yes;
    }
};

// Reports a path as opened without opening it, and hard_exit simply returns, so the benchmark
// lives on to print its figures.
class NoDesktop : public platform::Desktop {
public:
    bool open_path(const std::string&) override { return true; }
    void hard_exit(int) override {}
};


int run(int argc, char** argv) {
    int delay_ms = 300;
    double scale = 1.0;
    // Options are read as name and value pairs: a last name without a value is ignored, and an
    // unknown name is skipped along with its value.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--delay-ms") delay_ms = std::atoi(argv[i + 1]);
        else if (arg == "--scale") scale = std::atof(argv[i + 1]);
    }
    // atof gives 0 for text that is not a number, so a mistyped scale falls back to the normal
    // clock.
    if (scale <= 0) scale = 1.0;

    json rows = json::array(), files = json::object();
    for (int n = 1; n <= kRows; ++n) {
        // Row 1 gets 01001001 and row 25 gets 01001025, so each row has its own invoice number and
        // its own served file.
        const std::string number = "0100" + std::to_string(1000 + n);
        const std::string served = "faktur-" + std::to_string(n) + ".pdf";
        rows.push_back({{"cells", {"0123456789012345", "05/03/2025", "PT Penjual " + std::to_string(n), number,
                                   "APPROVED", "Maret", "2025"}},
                        {"pdf", served}});
        files[served] = {{"delay_ms", delay_ms}};
    }
    test::TempFolder output, profile, scratch;
    // The export lists one invoice number, the same as row 1's. It is written to disk and read
    // back as bytes because the portal's setup takes the workbook as base64 text.
    xlsx::write_table(xlsx::Table{{"NomorFaktur"}, {{"01001001"}}}, scratch.path() / "export.xlsx");
    std::ifstream in(scratch.path() / "export.xlsx", std::ios::binary);
    const std::string workbook((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fakes::FakePortal portal(json{{"login", {{"redirect_after_ms", 100}}},
                                  {"files", files},
                                  {"prepop",
                                   {{"page_size", kRows},
                                    {"data", {{"2025", {{"Maret", rows}}}}},
                                    {"exports", {{"Maret|1", settings::base64_encode(workbook)}}}}}});
    // Works on a copy of the settings that sends portal, downloads and Telegram calls to this
    // machine or a temporary folder; it has to be installed before the mission starts.
    auto s = config::settings();
    s.PORTAL_BASE_URL = portal.base_url();
    s.URL_LOGIN = portal.url("/identityproviderportal/Account/Login");
    s.URL_INPUT_TAX = portal.url("/e-invoice-portal/id-ID/prepopulated-input-tax");
    s.FOLDER_DOWNLOAD = output.path();
    s.TELEGRAM_API_BASE = "http://127.0.0.1:9";
    s.CHROMIUM_PATH = fakes::test_chromium();
    s.CHROMEDRIVER_PATH = fakes::test_chromedriver();
    config::install_settings(s);
    portal::set_test_run_switches(fakes::browser_test_switches(profile.path()));
    // The three replacements are locals of run(), so they stay in place until the mission has
    // returned.
    platform::Override<platform::MessageBox> box(std::make_shared<Yes>());
    platform::Override<platform::Desktop> desktop(std::make_shared<NoDesktop>());
    platform::Override<platform::Clock> clock(std::make_shared<platform::ScaledClock>(scale));

    std::mutex mutex;
    std::optional<Clock::time_point> first, audit, clicked;
    int downloaded = 0;
    double waiting = 0;  // from each PDF click to its file taking its name
    // The run is timed from its own log lines. The first start line and the first audit line are
    // kept, while each click overwrites the one before; a click at 10.0 s whose file is reported
    // at 11.4 s adds 1.4 s to waiting. A reworded log line in the mission would leave these values
    // unset.
    services::set_log_stream_callback([&](const std::string& line, const std::string&) {
        std::lock_guard lock(mutex);
        if (line.find("Memulai unduh") != std::string::npos && !first) first = Clock::now();
        if (line.find("[KLIK PDF]") != std::string::npos) clicked = Clock::now();
        if (line.find("[OK PDF]") != std::string::npos && clicked) {
            ++downloaded;
            waiting += std::chrono::duration<double>(Clock::now() - *clicked).count();
        }
        if (line.find("[AUDIT TABEL") != std::string::npos && !audit) audit = Clock::now();
    });
    modules::excel_prepop::jalankan_download_prepop_faktur("2025", {"Maret"}, [] {}, true);
    // Detached before the values it writes are read below without the mutex.
    services::set_log_stream_callback(nullptr);

    if (!first || !audit || downloaded != kRows) {
        std::fprintf(stderr, "the run did not download %d PDFs and audit the page (%d downloaded)\n", kRows,
                     downloaded);
        return 1;
    }
    // The span also holds whatever the mission does between the last PDF and the audit line. A
    // span of 40 s gives 1.6 s per row.
    const double per_row = std::chrono::duration<double>(*audit - *first).count() / kRows;
    // With the defaults this is 0.9 + 0.3 = 1.2 s; at scale 0.5 it is 0.45 + 0.3 = 0.75 s.
    const double floor = kRowPausesSeconds * scale + delay_ms / 1000.0;
    std::printf("PDF run, %d rows, portal delay %d ms, clock x%.2f\n", kRows, delay_ms, scale);
    std::printf("  time per row: %.3f s\n", per_row);
    std::printf("  floor per row (pauses %.1f s + portal delay): %.3f s\n", kRowPausesSeconds * scale, floor);
    std::printf("  ratio: %.2f\n", per_row / floor);
    // The file wait lists the folder once a second, so a PDF is seen a second after its click at the earliest.
    const double with_poll = floor + 1.0 * scale;
    // The mean divides by kRows, which the check above made equal to the number of downloads. The
    // ratio is again the whole row's time, now against the higher floor (2.2 s with the defaults),
    // not the click-to-file time.
    std::printf("  click to named file: %.3f s a row; floor with the file wait's first 1 s pass: %.3f s, ratio %.2f\n",
                waiting / kRows, with_poll, per_row / with_poll);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return bench::guarded_main("prepop_pdf_bench", [&] { return run(argc, argv); });
}
