#pragma once
// A portal test: settings pointed at a fake portal on 127.0.0.1 and a temporary
// output folder, scripted message boxes, captured log lines, and a real browser
// started the way the missions start theirs.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/seam.h"
#include "portal/browser_session.h"
#include "portal/every_build.h"
#include "portal/fake_portal.h"
#include "temp_folder.h"
#include "test_settings.h"

namespace pellum::portal {

// Answers boxes from a script (Yes when it runs out) and records every box shown.
class ScriptedBoxes : public platform::MessageBox {
public:
    struct Shown {
        platform::BoxKind kind;
        std::string title;
        std::string text;
    };
    platform::BoxAnswer show(platform::BoxKind kind, const std::string& title, const std::string& text) override;
    void answer_next(platform::BoxAnswer answer);
    std::vector<Shown> shown();
    // Runs on the asking thread when a box is shown, before it is answered.
    std::function<void(const Shown&)> on_show;

private:
    std::mutex mutex_;
    std::deque<platform::BoxAnswer> answers_;
    std::vector<Shown> shown_;
};

struct LogLine {
    std::string level;
    std::string line;
};

class PortalTest : public ::testing::Test {
protected:
    explicit PortalTest(fakes::PortalBuild build = fakes::PortalBuild::primeng15);
    ~PortalTest() override;

    // Starts the browser as the PDF missions do (quietly), keeps it in browser_.
    BrowserSession& start_browser();
    BrowserSession& browser() { return *browser_; }
    // Opens a fake portal page in the browser.
    void open(const std::string& path);
    // Runs waits and pauses on a clock `factor` times real time (0.1: ten times faster).
    void scale_clock(double factor);

    std::vector<LogLine> log_lines();
    // The messages logged at `level`, in order.
    std::vector<std::string> logged(const std::string& level);

    test::TestSettings settings_;
    fakes::FakePortal portal_;
    test::TempFolder profile_;
    std::shared_ptr<ScriptedBoxes> boxes_ = std::make_shared<ScriptedBoxes>();
    platform::Override<platform::MessageBox> box_override_{boxes_};
    std::optional<platform::Override<platform::Clock>> clock_;
    std::unique_ptr<BrowserSession> browser_;

private:
    std::mutex log_mutex_;
    std::vector<LogLine> log_;
};

// A portal test run once on each build of the fake portal's pages.
using PortalBuildTest = fakes::OnEveryBuild<PortalTest>;

}  // namespace pellum::portal
