// Runs one withholding-slip download mission by hand, recap included:
//   slip_mission_runner --mission ebupot|a1|pihak-lain [--year 2025] [--months Maret,April|ALL]
//                       [--scale 0.1] [--headed] [--build primeng15|primeng17]
// Without PELLUM_PORTAL_URL it starts the fake portal with sample slips for March
// and April and points the mission at it. The profile question is answered Yes on
// the console's behalf. Files and the recap workbook go to the output folder of the
// settings (PELLUM_OUTPUT_DIR to choose one).
#include <cstdlib>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>

#include "config/progress_text.h"
#include "config/settings.h"
#include "modules/bupot_pihak_lain.h"
#include "modules/pdf_a1.h"
#include "modules/pdf_ebupot.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/seam.h"
#include "portal/browser_options.h"
#include "portal/browser_test_run.h"
#include "portal/fake_portal.h"
#include "temp_folder.h"

namespace {

using nlohmann::json;
using Entry = std::function<void(const std::string&, const std::vector<std::string>&, const std::function<void()>&)>;

// Stands in for the real message box during the run, so no dialog waits for a click. The kind of
// box is ignored: whatever the mission asks or reports is printed and answered yes.
class YesOnTheConsole : public pellum::platform::MessageBox {
public:
    pellum::platform::BoxAnswer show(pellum::platform::BoxKind, const std::string& title,
                                     const std::string& text) override {
        std::cout << "[runner] " << title << ": " << text << "\n[runner] answered Yes" << std::endl;
        return pellum::platform::BoxAnswer::yes;
    }
};

json row(std::vector<std::string> cells, const std::string& served) { return {{"cells", cells}, {"pdf", served}}; }

// With a page size of 2, the three slips of March need a second page (2 + 1), while April's single
// slip fits on one. The first name holds a slash and a colon, which cannot go into a file name
// unchanged on every platform.
json sample_ebupot() {
    auto slip = [](const std::string& number, const std::string& name, const std::string& served) {
        return row({"0123456789012345", "03-2025", number, "NORMAL", "24-100-01", "1000000", "2", "20000",
                    "0123456789012345000000", name},
                   served);
    };
    return {{"page_size", 2},
            {"data",
             {{"Maret 2025", {slip("2500AAAA1", "PT Maju/Jaya: Abadi", "bupot-1.pdf"), slip("2500AAAA2", "CV Sentosa", "bupot-2.pdf"),
                              slip("2500AAAA3", "PT Tiga", "bupot-3.pdf")}},
              {"April 2025", {slip("2500BBBB4", "PT Empat", "bupot-4.pdf")}}}}};
}

// The month comes from the key of the group, not from the cells: each slip here covers 01-2025 to
// 12-2025, whether it stands under March or April.
json sample_a1() {
    auto slip = [](const std::string& number, const std::string& name, const std::string& served) {
        return row({"0123456789012345", "01-2025", "12-2025", number, "NORMAL", "21-100-01", "120000000", "3000000",
                    "3171000000000001", "0987654321098765", name},
                   served);
    };
    return {{"page_size", 2},
            {"data",
             {{"Maret 2025", {slip("1.1-03.25-0000001", "ADI WIJAYA", "a1-1.pdf"), slip("1.1-03.25-0000002", "BUDI", "a1-2.pdf"),
                              slip("1.1-03.25-0000003", "CITRA", "a1-3.pdf")}},
              {"April 2025", {slip("1.1-04.25-0000004", "DEWI", "a1-4.pdf")}}}}};
}

// One level deeper than the other two samples: the year is a key of its own and the months lie
// below it, where the others use "Maret 2025" as one key. The period cell is passed by hand and
// has to agree with its month.
json sample_other_parties() {
    auto slip = [](const std::string& period, const std::string& number, const std::string& name,
                   const std::string& served) {
        return row({period, number, "NORMAL", "0123456789012345", "24-100-01", name}, served);
    };
    return {{"page_size", 2},
            {"data",
             {{"2025",
               {{"Maret", {slip("03-2025", "2500CCCC1", "PT Pemotong/Satu", "other-1.pdf"),
                           slip("03-2025", "2500CCCC2", "PT Dua", "other-2.pdf"),
                           slip("03-2025", "2500CCCC3", "PT Tiga", "other-3.pdf")}},
                {"April", {slip("04-2025", "2500DDDD4", "PT Empat", "other-4.pdf")}}}}}}};
}

// Empty pieces are dropped but blanks are kept: "Maret,,April," gives Maret and April, while
// "Maret, April" gives a second name that starts with a blank. ALL passes through as a single
// entry.
std::vector<std::string> split_months(const std::string& list) {
    std::vector<std::string> months;
    std::stringstream in(list);
    for (std::string month; std::getline(in, month, ',');)
        if (!month.empty()) months.push_back(month);
    return months;
}

int usage() {
    std::cerr << "usage: slip_mission_runner --mission ebupot|a1|pihak-lain [--year Y] [--months Maret,April|ALL]"
                 " [--scale F] [--headed] [--build primeng15|primeng17]\n";
    // Exit code 2 stands for bad arguments, apart from the 1 that main returns when the mission
    // did not finish exactly once.
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mission, year = "2025", months = "Maret,April";
    double scale = 1.0;
    bool headed = false;
    auto build = pellum::fakes::PortalBuild::primeng15;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Captures i by reference, so taking a value also moves the loop past it. For "--year
        // 2024" at i = 3 it returns argv[4] and leaves i at 4, and the loop goes on at 5. An
        // option at the very end has no value and ends the program.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << arg << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--mission") mission = value();
        else if (arg == "--year") year = value();
        else if (arg == "--months") months = value();
        else if (arg == "--scale") scale = std::atof(value().c_str());
        else if (arg == "--headed") headed = true;
        else if (arg == "--build") {
            const auto named = pellum::fakes::build_named(value());
            if (!named) return usage();
            build = *named;
        } else return usage();
    }
    // atof gives 0 for text that is no number, so "--scale fast" ends here as well.
    if (scale <= 0) {
        std::cerr << "--scale must be above 0\n";
        return 2;
    }
    namespace m = pellum::modules;
    Entry entry;
    json state;
    // The entry and the sample under its key are picked together, so the fake portal holds slips
    // for the mission that runs. A missing --mission leaves the name empty and ends in the usage
    // text.
    if (mission == "ebupot") {
        entry = m::pdf_ebupot::jalankan_download_pdf_ebupot;
        state = {{"ebupot", sample_ebupot()}};
    } else if (mission == "a1") {
        entry = m::pdf_a1::jalankan_download_pdf_a1;
        state = {{"a1", sample_a1()}};
    } else if (mission == "pihak-lain") {
        entry = m::bupot_pihak_lain::jalankan_download_bupot_pihak_lain;
        state = {{"pihak_lain", sample_other_parties()}};
    } else {
        return usage();
    }

    // Declared outside the if so that the fake portal lives until main returns; the mission below
    // needs it running.
    std::optional<pellum::fakes::FakePortal> portal;
    auto settings = pellum::config::settings();
    if (!std::getenv("PELLUM_PORTAL_URL")) {
        state["login"] = {{"redirect_after_ms", 1500}};
        portal.emplace(build, state);
        settings.PORTAL_BASE_URL = portal->base_url();
        settings.URL_LOGIN = portal->url("/identityproviderportal/Account/Login");
        settings.URL_EBUPOT_ISSUED = portal->url("/withholding-slips-portal/id-ID/ebupotbpu/issued");
        std::cout << "[runner] fake portal on " << portal->base_url() << std::endl;
    }
    // The entry is handed only the year, the months and a callback, so the portal addresses have
    // to be installed before it is called.
    pellum::config::install_settings(settings);

    // Created even for a headed run, which does not use it, so that the folder outlasts the
    // mission when the test switches point at it.
    pellum::test::TempFolder profile;
    if (!headed) pellum::portal::set_test_run_switches(pellum::fakes::browser_test_switches(profile.path()));
    // Both replacements hold until main returns, so they have to stand before the entry is called.
    pellum::platform::Override<pellum::platform::MessageBox> box(std::make_shared<YesOnTheConsole>());
    pellum::platform::Override<pellum::platform::Clock> clock(std::make_shared<pellum::platform::ScaledClock>(scale));

    int finished = 0;
    entry(year, split_months(months), [&] { ++finished; });
    std::cout << "[runner] finished " << finished << " time(s); progress: " << pellum::config::progress_text()
              << "\n[runner] output folder: " << settings.FOLDER_DOWNLOAD.string() << std::endl;
    // Both 0 and 2 calls of the callback count as failure: the mission has to report its end
    // exactly once.
    return finished == 1 ? 0 : 1;
}
