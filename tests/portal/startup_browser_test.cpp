/*
 * Checks browser start-up end to end: the switches a running browser received, a PDF landing in
 * the output folder, and what is logged, shown or thrown when the start fails. Failures are staged
 * by pointing the driver setting and PATH at a shell script, or the browser path at nothing. On
 * failure setup_browser returns null and reports through log lines and a message box, while
 * setup_browser_pdf stays silent and throws.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "config/settings.h"
#include "portal/browser_startup.h"
#include "portal/browser_test_run.h"
#include "portal_fixture.h"
#include "services/log.h"
#include "webdriver/errors.h"

namespace pellum::portal {
namespace {

using StartupTest = PortalTest;

// The shebang is added here, so body holds just the commands. Without the execute permission set
// below, the script could not be launched as a driver.
std::filesystem::path write_script(const test::TempFolder& folder, const std::string& name, const std::string& body) {
    const auto file = folder / name;
    test::write_file(file, "#!/bin/sh\n" + body);
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    return file;
}

// Points the driver setting at `driver` and PATH at `path_folder` alone for the test's life.
class DriverLookup {
public:
    // Both places are redirected because start-up falls back from the configured driver to a
    // global one: with PATH left alone, an installed chromedriver could rescue a start that is
    // meant to fail.
    DriverLookup(const std::filesystem::path& driver, const std::filesystem::path& path_folder)
        : saved_path_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        auto s = config::settings();
        s.CHROMEDRIVER_PATH = driver;
        config::install_settings(std::move(s));
        setenv("PATH", path_folder.string().c_str(), 1);
    }
    ~DriverLookup() { setenv("PATH", saved_path_.c_str(), 1); }

private:
    // A copy taken in the initialiser, before the constructor body overwrites PATH; the pointer
    // from getenv need not stay valid after setenv.
    std::string saved_path_;
};

TEST_F(StartupTest, TheBrowserRunsWithTheMissionSwitches) {
    browser_ = setup_browser();
    ASSERT_TRUE(browser_);
    open("/dashboard-portal/id-ID/home");
    // This page prints the command line the browser is really running with, so the check proves
    // that the switches arrived, not just that they were requested.
    browser().get("chrome://version");
    const auto command_line = browser().find(webdriver::By::id("command_line")).text();
    for (const char* s : {"--disable-http2", "--disable-gpu", "--disable-dev-shm-usage", "--start-maximized"})
        EXPECT_NE(command_line.find(s), std::string::npos) << s;
    EXPECT_EQ(logged("INIT"), std::vector<std::string>{"Sinkronisasi Versi Chrome Otomatis..."});
    EXPECT_TRUE(logged("WARN").empty());
    EXPECT_TRUE(boxes_->shown().empty());
}

TEST_F(StartupTest, AClickedPdfLinkLandsInTheOutputFolderWithoutAPrompt) {
    portal_.set_state({{"links", {{{"name", "bukti-potong.pdf"}, {"inline", true}}}}});
    start_browser();
    open("/fake/links");
    browser().find(webdriver::By::id("link-bukti-potong-pdf")).click();
    const auto target = settings_.settings().FOLDER_DOWNLOAD / "bukti-potong.pdf";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    // The browser may show the final name before the bytes are in it.
    auto written = [&] {
        // With an error code file_size does not throw while the file is missing. It then returns
        // the largest possible value, which is above zero, so ec has to be checked as well, and
        // after the call.
        std::error_code ec;
        return std::filesystem::file_size(target, ec) > 0 && !ec;
    };
    while (!written() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(written());
    EXPECT_EQ(test::read_file(target).substr(0, 8), "%PDF-1.4");
    EXPECT_EQ(portal_.events("download").size(), 1u);
}

TEST_F(StartupTest, ADriverThatCannotStartLogsTheStagesAndShowsTheBox) {
    test::TempFolder bin;
    // Prints the bind failure and exits with 1 whatever its arguments are, so this exact text can
    // be looked for in the critical line.
    const auto broken = write_script(bin, "chromedriver", "echo 'bind() failed: Cannot assign requested address'\nexit 1\n");
    DriverLookup lookup(broken, bin.path());
    EXPECT_EQ(setup_browser(), nullptr);

    EXPECT_EQ(logged("INIT"), std::vector<std::string>{"Sinkronisasi Versi Chrome Otomatis..."});
    const auto warnings = logged("WARN");
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_TRUE(warnings[0].starts_with("Auto-Driver Gagal: ")) << warnings[0];
    EXPECT_EQ(warnings[1], "Local Driver tidak ada, mencoba Global Driver...");
    const auto critical = logged("CRITICAL");
    ASSERT_EQ(critical.size(), 1u);
    EXPECT_TRUE(critical[0].starts_with("GAGAL BUKA CHROME: ")) << critical[0];
    EXPECT_NE(critical[0].find("Cannot assign requested address"), std::string::npos) << critical[0];

    const auto boxes = boxes_->shown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, platform::BoxKind::error);
    EXPECT_EQ(boxes[0].title, "Browser Error");
    // Dropping the prefix leaves the bare failure, from which browser_error_text can rebuild the
    // whole box text for comparison.
    const std::string failure = critical[0].substr(std::string("GAGAL BUKA CHROME: ").size());
    // The log line shows the failure's line breaks as pictures; the box keeps them.
    EXPECT_EQ(services::one_log_line(boxes[0].text), services::one_log_line(browser_error_text(failure)));
    EXPECT_TRUE(boxes[0].text.starts_with("Gagal Membuka Google Chrome.\n\nDetail Error: ")) << boxes[0].text;
}

TEST_F(StartupTest, ADriverOfAnotherVersionGetsTheMismatchText) {
    test::TempFolder bin;
    // Claims version 120 when asked with --version and hands all other calls to the real driver
    // through exec, so just the version answer differs. The quoted "$@" keeps arguments with
    // spaces in one piece.
    const auto old = write_script(bin, "chromedriver",
                                  "if [ \"$1\" = --version ]; then echo 'ChromeDriver 120.0.6099.71'; exit 0; fi\n"
                                  "exec " + fakes::test_chromedriver().string() + " \"$@\"\n");
    DriverLookup lookup(old, bin.path());
    EXPECT_EQ(setup_browser(), nullptr);
    const auto boxes = boxes_->shown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("PENYEBAB: Versi Chrome & Driver Tidak Cocok."), std::string::npos);
    const auto critical = logged("CRITICAL");
    ASSERT_EQ(critical.size(), 1u);
    EXPECT_NE(critical[0].find("is version 120"), std::string::npos) << critical[0];
}

TEST_F(StartupTest, AMissingBrowserGetsTheNotFoundText) {
    // Just the browser path changes. The driver from the fixture stays in place, so the failure
    // comes from the browser.
    auto s = config::settings();
    s.CHROMIUM_PATH = "/nonexistent/chromium";
    config::install_settings(std::move(s));
    EXPECT_EQ(setup_browser(), nullptr);
    const auto boxes = boxes_->shown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("PENYEBAB: Google Chrome tidak ditemukan."), std::string::npos) << boxes[0].text;
}

TEST_F(StartupTest, ThePdfStartUpIsSilentAndThrowsItsLastFailure) {
    test::TempFolder bin;
    const auto broken = write_script(bin, "chromedriver", "exit 1\n");
    DriverLookup lookup(broken, bin.path());
    EXPECT_THROW((void)setup_browser_pdf(), webdriver::WebDriverError);
    // Reads the raw lines instead of logged(level), so a line at any level would fail the test.
    EXPECT_TRUE(log_lines().empty());
    EXPECT_TRUE(boxes_->shown().empty());
}

}  // namespace
}  // namespace pellum::portal
