// What the user and the report file get when the program cannot start, and the
// start-up order as the window toolkit sees it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <cctype>
#include <string_view>

#include "dispatch_fixture.h"
#include "offline_shell.h"
#include "platform/message_box.h"
#include "platform/seam.h"
#include "shell/fatal_startup.h"
#include "shell/startup.h"
#include "temp_folder.h"

namespace pellum::test {
namespace {

using ::testing::HasSubstr;

struct ShownBox {
    platform::BoxKind kind;
    std::string title;
    std::string text;
};

// Stands in for the desktop's message box and keeps what it was asked to show. The mutex guards
// the list, so boxes may be shown from another thread than the one that reads them.
class RecordingBoxes : public platform::MessageBox {
public:
    platform::BoxAnswer show(platform::BoxKind kind, const std::string& title, const std::string& text) override {
        std::lock_guard lock(mutex_);
        // Recorded before the possible throw, so a test can still count a box that failed to show.
        shown_.push_back({kind, title, text});
        if (fails) throw std::runtime_error("no desktop");
        return platform::BoxAnswer::yes;
    }
    // Returns a copy made under the lock; a reference would let a caller read the list while
    // show() adds to it.
    std::vector<ShownBox> shown() const {
        std::lock_guard lock(mutex_);
        return shown_;
    }
    bool fails = false;

private:
    mutable std::mutex mutex_;
    std::vector<ShownBox> shown_;
};

// Order matters here: each recorder is declared before the override built from it, and the shell
// before them all. Members are destroyed in reverse, so the overrides go first and the shell last.
class FatalStartupTest : public ::testing::Test {
protected:
    std::filesystem::path report() const { return shell.settings().APP_DATA_DIR / "startup_error.log"; }

    OfflineShell shell;
    std::shared_ptr<RecordingBoxes> boxes = std::make_shared<RecordingBoxes>();
    platform::Override<platform::MessageBox> boxes_override{boxes};
    std::shared_ptr<RecordingPower> power = std::make_shared<RecordingPower>();
    platform::Override<platform::Power> power_override{power};
};

// "\n=== FATAL STARTUP ERROR (YYYY-MM-DD HH:MM:SS) ===\n"
constexpr std::size_t kHeaderLength = 51;

// Checks the shape of the header and not the time itself: 26 characters of opening, 19 of time and
// 6 of closing make the 51 of kHeaderLength.
bool starts_with_record_header(std::string_view text) {
    const std::string_view opening = "\n=== FATAL STARTUP ERROR (";
    const std::string_view closing = ") ===\n";
    const std::string_view shape = "dddd-dd-dd dd:dd:dd";
    // The length is checked first, so the later substr calls and time[i] stay inside the text.
    if (text.size() < kHeaderLength || text.substr(0, opening.size()) != opening) return false;
    const auto time = text.substr(opening.size(), shape.size());
    // A 'd' in the shape accepts one digit and other characters must match themselves, so
    // 2026-99-99 99:99:99 would pass too. The cast is needed because isdigit is undefined for
    // negative char values.
    for (std::size_t i = 0; i < shape.size(); ++i)
        if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(time[i])) : time[i] != shape[i]) return false;
    return text.substr(opening.size() + shape.size(), closing.size()) == closing;
}

TEST_F(FatalStartupTest, AppendsARecordAndNamesTheReportInTheBox) {
    std::filesystem::create_directories(report().parent_path());
    // An earlier record is put in place first; it must still be there afterwards, which shows that
    // the report is appended to and not replaced.
    write_file(report(), "\n=== FATAL STARTUP ERROR (2026-01-02 03:04:05) ===\nearlier run\n");

    ::testing::internal::CaptureStderr();
    // The first argument is the full trace, which goes to the report and to stderr; the second is
    // the short message, which goes into the box.
    const int code = shell::handle_fatal_startup_error("Start-up failed while x:\nstd::runtime_error: boom", "boom");
    const auto stderr_text = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(code, 1);
    const auto text = read_file(report());
    // Searching backwards from position 0 can match at the start alone, so this reads as "the file
    // begins with the earlier record".
    EXPECT_EQ(text.rfind("\n=== FATAL STARTUP ERROR (2026-01-02 03:04:05) ===\nearlier run\n", 0), 0u);
    // 12 is the length of "earlier run" with its line break, so `second` starts at the line break
    // that opens the new header.
    const auto second = text.substr(text.find("earlier run\n") + 12);
    ASSERT_TRUE(starts_with_record_header(second)) << second;
    // The trace was given without a final line break; the record adds one.
    EXPECT_EQ(second.substr(kHeaderLength), "Start-up failed while x:\nstd::runtime_error: boom\n");

    ASSERT_EQ(boxes->shown().size(), 1u);
    // Copied out, since shown() returns a temporary list that is gone after this statement.
    const auto box = boxes->shown().front();
    EXPECT_EQ(box.kind, platform::BoxKind::error);
    EXPECT_EQ(box.title, "Pellum by Dravo - Startup Error");
    EXPECT_EQ(box.text, "Pellum by Dravo gagal dijalankan:\nboom\n\nDetail log: " + report().string());
    EXPECT_EQ(stderr_text, "Start-up failed while x:\nstd::runtime_error: boom\n");
}

TEST_F(FatalStartupTest, WithoutADataFolderTheBoxHasNoDetailLog) {
    // The data folder's place is taken by a file, so no report can be written.
    auto s = shell.settings();
    write_file(shell.root() / "blocked", "a file");
    s.APP_DATA_DIR = shell.root() / "blocked" / "data";
    config::install_settings(s);

    ::testing::internal::CaptureStderr();
    EXPECT_EQ(shell::handle_fatal_startup_error("trace", "Tidak bisa membuat jendela"), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "trace\n");
    ASSERT_EQ(boxes->shown().size(), 1u);
    // The whole text is compared, so the missing report line and the blank line before it are both
    // checked.
    EXPECT_EQ(boxes->shown().front().text, "Pellum by Dravo gagal dijalankan:\nTidak bisa membuat jendela");
}

TEST_F(FatalStartupTest, ABoxThatCannotShowStillEndsWithTheTraceAndCodeOne) {
    boxes->fails = true;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(shell::handle_fatal_startup_error("trace", "boom"), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "trace\n");
    // The end of the header is matched together with the trace, so the record is complete although
    // the box threw.
    EXPECT_THAT(read_file(report()), HasSubstr("===\ntrace\n"));
}

TEST(StartupFailureTrace, NamesTheStepTheFailureAndWhatCausedIt) {
    std::exception_ptr failure;
    try {
        try {
            throw std::invalid_argument("inner cause");
        } catch (...) {
            // Has to be thrown from inside the handler: throw_with_nested attaches the exception
            // being handled at that moment, here the invalid_argument.
            std::throw_with_nested(std::runtime_error("outer failure"));
        }
    } catch (...) {
        // The exception_ptr keeps the outer exception, with the inner one attached, alive after
        // the handler ends.
        failure = std::current_exception();
    }
    EXPECT_EQ(shell::startup_failure_trace(failure, "creating the window"),
              "Start-up failed while creating the window:\n"
              "std::runtime_error: outer failure\n"
              "caused by: std::invalid_argument: inner cause");
    EXPECT_EQ(shell::startup_failure_message(failure), "outer failure");
    // An int is thrown here, not a std::exception, so there is no what() to take a message from.
    EXPECT_EQ(shell::startup_failure_message(std::make_exception_ptr(42)), "");
}

// The window toolkit as a recorder: what the start-up asked for, and in what state.
class RecordingHost : public shell::DesktopHost {
public:
    std::shared_ptr<shell::WebWindow> create_main_window(const shell::MainWindowSpec& spec,
                                                         std::shared_ptr<shell::PellumDesktopAPI> bridge,
                                                         std::function<void()> on_closed) override {
        // Thrown before anything is recorded, so after a failure `bridge` and `on_closed` are
        // still empty.
        if (!window_failure.empty()) throw std::runtime_error(window_failure);
        this->spec = spec;
        // Looked up at the moment of the call: the folder has to exist before the window is asked
        // for, not merely by the end of the run.
        storage_existed = std::filesystem::is_directory(spec.storage_folder);
        this->bridge = bridge;
        this->on_closed = std::move(on_closed);
        return window;
    }
    void run_event_loop() override {
        // Start-up has to bind the window to the bridge between create_main_window and this call;
        // comparing the pointers shows that it is the same window and not just some window.
        bound_before_loop = bridge->_window.get() == window;
        // Stands for a user who closes the window at once. Returning right after it lets
        // run_main_window finish inside the test.
        on_closed();
    }

    // Left empty, the window is made; otherwise this is the message of the exception that
    // create_main_window throws.
    std::string window_failure;
    shell::MainWindowSpec spec;
    bool storage_existed = false;
    bool bound_before_loop = false;
    std::shared_ptr<shell::PellumDesktopAPI> bridge;
    std::function<void()> on_closed;
    std::shared_ptr<RecordingWindow> window = std::make_shared<RecordingWindow>();
};

TEST_F(FatalStartupTest, RunsTheWindowWithItsLookAndStorageAndEndsWithCodeZero) {
    auto s = shell.settings();
    // A version of its own, so the document check below can't pass on a default value.
    s.APP_VERSION = "3.2.1";
    config::install_settings(s);
    RecordingHost host;

    EXPECT_EQ(shell::run_main_window(host, shell::MissionEntries{}), 0);

    EXPECT_EQ(host.spec.title, "Pellum by Dravo - Pajak Coretax RPA Automation Suite");
    EXPECT_EQ(host.spec.width, 1280);
    EXPECT_EQ(host.spec.height, 800);
    EXPECT_EQ(host.spec.min_width, 1040);
    EXPECT_EQ(host.spec.min_height, 680);
    EXPECT_EQ(host.spec.background, "#0b1120");
    EXPECT_EQ(host.spec.storage_folder, shell.settings().APP_DATA_DIR / "WebView2_Cache");
    EXPECT_TRUE(host.storage_existed);
    EXPECT_THAT(host.spec.document, HasSubstr("v3.2.1 • Enterprise RPA"));
    // No placeholder of the page template may be left once the document is handed to the host.
    EXPECT_EQ(host.spec.document.find("__DRAVO_"), std::string::npos);
    EXPECT_TRUE(host.bound_before_loop);
    // Closing the window ends the pushes for good.
    EXPECT_FALSE(host.bridge->app_alive);
    // Exactly one call: closing the window and leaving run_main_window must not both release the
    // computer.
    EXPECT_EQ(power->allow_sleep_calls, 1);
    EXPECT_TRUE(boxes->shown().empty());
    EXPECT_FALSE(std::filesystem::exists(report()));
    // A push after the close must be dropped. The host still owns the recording window, so the
    // test can look there for a call of x().
    host.bridge->_eval_js("x();");
    EXPECT_TRUE(host.window->scripts_calling("x").empty());
}

TEST_F(FatalStartupTest, AWindowThatCannotBeMadeIsReportedAndEndsWithCodeOne) {
    RecordingHost host;
    host.window_failure = "web view unavailable";

    ::testing::internal::CaptureStderr();
    EXPECT_EQ(shell::run_main_window(host, shell::MissionEntries{}), 1);
    const auto stderr_text = ::testing::internal::GetCapturedStderr();

    const auto text = read_file(report());
    // No report existed before, so the header has to be at the very start of the file, unlike in
    // the appending test.
    EXPECT_TRUE(starts_with_record_header(text)) << text;
    // The step named in the trace is the one that threw, which shows that start-up keeps track of
    // where it is.
    EXPECT_THAT(text, HasSubstr("Start-up failed while creating the window:\nstd::runtime_error: web view unavailable\n"));
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->shown().front().text,
              "Pellum by Dravo gagal dijalankan:\nweb view unavailable\n\nDetail log: " + report().string());
    EXPECT_THAT(stderr_text, HasSubstr("web view unavailable"));
}

TEST_F(FatalStartupTest, AStorageFolderThatCannotBeMadeIsFatal) {
    auto s = shell.settings();
    std::filesystem::create_directories(s.APP_DATA_DIR);
    // A plain file under the folder's name makes creating the folder fail, while the data folder
    // around it stays usable.
    write_file(s.APP_DATA_DIR / "WebView2_Cache", "a file in the folder's place");
    RecordingHost host;

    ::testing::internal::CaptureStderr();
    EXPECT_EQ(shell::run_main_window(host, shell::MissionEntries{}), 1);
    ::testing::internal::GetCapturedStderr();

    EXPECT_FALSE(host.bridge);  // no window was made
    EXPECT_THAT(read_file(report()), HasSubstr("Start-up failed while creating the web view storage folder"));
    ASSERT_EQ(boxes->shown().size(), 1u);
    // The data folder works here, so the report is written and the box names it, unlike when the
    // data folder itself is blocked.
    EXPECT_THAT(boxes->shown().front().text, HasSubstr("Detail log: "));
}

}  // namespace
}  // namespace pellum::test
