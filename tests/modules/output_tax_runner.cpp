// Runs the output-tax invoice download by hand:
//   output_tax_runner [--year 2025] [--months Maret,April|ALL] [--scale 0.1] [--headed]
//                     [--build primeng15|primeng17]
// Without PELLUM_PORTAL_URL it starts the fake portal with sample invoices for
// March and April and points the mission at it. The profile question is answered
// Yes on the console's behalf. Files go to the output folder of the settings
// (PELLUM_OUTPUT_DIR to choose one).
#include <cstdlib>
#include <iostream>
#include <optional>
#include <sstream>

#include "config/progress_text.h"
#include "config/settings.h"
#include "modules/pdf_faktur_keluaran.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/seam.h"
#include "portal/browser_options.h"
#include "portal/browser_test_run.h"
#include "portal/fake_portal.h"
#include "temp_folder.h"

namespace {

using nlohmann::json;

// Answers the mission's questions in place of a real box, so a run never waits for someone to
// press a button. The kind of box is ignored: a plain notice gets yes just as a question does.
class YesOnTheConsole : public pellum::platform::MessageBox {
public:
    pellum::platform::BoxAnswer show(pellum::platform::BoxKind, const std::string& title,
                                     const std::string& text) override {
        std::cout << "[runner] " << title << ": " << text << "\n[runner] answered Yes" << std::endl;
        return pellum::platform::BoxAnswer::yes;
    }
};

// With two rows a page, Maret's three invoices fill two pages and April's single one fits on one,
// so a run with the default months meets both a page change and a month change.
json sample_invoices() {
    auto row = [](const std::string& name, const std::string& number, const std::string& served) {
        return json{{"cells", {"0123456789012345", "10/03/2025", name, "APPROVED", number}}, {"pdf", served}};
    };
    return {{"page_size", 2},
            {"data",
             {{"2025",
               {{"Maret", {row("PT Maju/Jaya: Abadi", "04002500000000001", "invoice-1.pdf"),
                           row("CV Sentosa", "04002500000000002", "invoice-2.pdf"),
                           row("PT Tiga", "04002500000000003", "invoice-3.pdf")}},
                {"April", {row("PT Empat", "04002500000000004", "invoice-4.pdf")}}}}}}};
}

// "Maret,April" gives two entries and "Maret,,April" gives the same two, because empty pieces are
// dropped. Spaces are kept, and ALL passes through as a single entry.
std::vector<std::string> split_months(const std::string& list) {
    std::vector<std::string> months;
    std::stringstream in(list);
    for (std::string month; std::getline(in, month, ',');)
        if (!month.empty()) months.push_back(month);
    return months;
}

}  // namespace

int main(int argc, char** argv) {
    std::string year = "2025", months = "Maret,April";
    double scale = 1.0;
    bool headed = false;
    auto build = pellum::fakes::PortalBuild::primeng15;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Moves i past the value it returns, so the loop does not take that value for an option.
        // An option at the end of the line with nothing after it ends the program with code 2.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << arg << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--year") year = value();
        else if (arg == "--months") months = value();
        else if (arg == "--scale") scale = std::atof(value().c_str());
        else if (arg == "--headed") headed = true;
        else if (arg == "--build") {
            const auto named = pellum::fakes::build_named(value());
            if (!named) {
                std::cerr << "--build is primeng15 or primeng17\n";
                return 2;
            }
            build = *named;
        } else {
            std::cerr << "usage: output_tax_runner [--year Y] [--months Maret,April|ALL] [--scale F] [--headed]"
                         " [--build primeng15|primeng17]\n";
            return 2;
        }
    }
    // Also catches a --scale that is not a number, since atof gives 0 for it.
    if (scale <= 0) {
        std::cerr << "--scale must be above 0\n";
        return 2;
    }

    // Declared outside the if so that a portal started there stays up until main returns, after
    // the mission has ended.
    std::optional<pellum::fakes::FakePortal> portal;
    auto settings = pellum::config::settings();
    if (!std::getenv("PELLUM_PORTAL_URL")) {
        portal.emplace(build, json{{"output_tax", sample_invoices()}, {"login", {{"redirect_after_ms", 1500}}}});
        settings.PORTAL_BASE_URL = portal->base_url();
        settings.URL_LOGIN = portal->url("/identityproviderportal/Account/Login");
        std::cout << "[runner] fake portal on " << portal->base_url() << std::endl;
    }
    // The mission is handed only the year, the months and a callback, so the changed addresses
    // must be installed before it starts.
    pellum::config::install_settings(settings);

    pellum::test::TempFolder profile;
    if (!headed) pellum::portal::set_test_run_switches(pellum::fakes::browser_test_switches(profile.path()));
    // Both overrides last until main returns, which covers the whole mission.
    pellum::platform::Override<pellum::platform::MessageBox> box(std::make_shared<YesOnTheConsole>());
    pellum::platform::Override<pellum::platform::Clock> clock(std::make_shared<pellum::platform::ScaledClock>(scale));

    // Counts the calls of the finish callback. Exactly one gives exit code 0; a mission that never
    // reports its end, or reports it twice, gives 1.
    int finished = 0;
    pellum::modules::pdf_faktur_keluaran::jalankan_download_pdf_faktur_keluaran(year, split_months(months),
                                                                                [&] { ++finished; });
    std::cout << "[runner] finished " << finished << " time(s); progress: " << pellum::config::progress_text()
              << "\n[runner] output folder: " << settings.FOLDER_DOWNLOAD.string() << std::endl;
    return finished == 1 ? 0 : 1;
}
