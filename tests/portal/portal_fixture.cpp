/*
 * Points the process-wide settings at a fake portal, records log lines and message boxes, and
 * starts the browser for a portal test. The constructor installs settings, browser switches and
 * log callback. start_browser must run before open or browser(), since both dereference browser_.
 * Boxes and log lines each sit behind their own mutex, and readers get copies.
 */
#include "portal_fixture.h"

#include "config/settings.h"
#include "portal/browser_options.h"
#include "portal/browser_startup.h"
#include "portal/browser_test_run.h"
#include "services/log.h"

namespace pellum::portal {

platform::BoxAnswer ScriptedBoxes::show(platform::BoxKind kind, const std::string& title, const std::string& text) {
    Shown box{kind, title, text};
    // The hook runs before the mutex is taken, so it may call answer_next to script the answer to
    // this very box without a deadlock.
    if (on_show) on_show(box);
    std::lock_guard lock(mutex_);
    shown_.push_back(box);
    if (answers_.empty()) return platform::BoxAnswer::yes;
    const auto answer = answers_.front();
    answers_.pop_front();
    return answer;
}

void ScriptedBoxes::answer_next(platform::BoxAnswer answer) {
    std::lock_guard lock(mutex_);
    answers_.push_back(answer);
}

std::vector<ScriptedBoxes::Shown> ScriptedBoxes::shown() {
    std::lock_guard lock(mutex_);
    return shown_;
}

PortalTest::PortalTest(fakes::PortalBuild build) : portal_(build) {
    auto s = config::settings();
    s.PORTAL_BASE_URL = portal_.base_url();
    s.URL_LOGIN = portal_.url("/identityproviderportal/Account/Login");
    s.URL_INPUT_TAX = portal_.url("/e-invoice-portal/id-ID/input-tax");
    s.URL_SPECIAL_INPUT_TAX = portal_.url("/e-invoice-portal/id-ID/special-input-tax");
    s.URL_EBUPOT_ISSUED = portal_.url("/withholding-slips-portal/id-ID/ebupotbpu/issued");
    s.CHROMIUM_PATH = fakes::test_chromium();
    s.CHROMEDRIVER_PATH = fakes::test_chromedriver();
    config::install_settings(std::move(s));
    set_test_run_switches(fakes::browser_test_switches(profile_.path()));
    services::set_log_stream_callback([this](const std::string& line, const std::string& level) {
        std::lock_guard lock(log_mutex_);
        log_.push_back({level, line});
    });
}

PortalTest::~PortalTest() {
    // The browser ends first, while the callback and switches it ran with are still in place. The
    // callback captures this, so it has to be cleared before the log members go.
    browser_.reset();
    services::set_log_stream_callback({});
    set_test_run_switches({});
}

BrowserSession& PortalTest::start_browser() {
    browser_ = setup_browser_pdf();
    return *browser_;
}

void PortalTest::open(const std::string& path) { browser().get(portal_.url(path)); }

void PortalTest::scale_clock(double factor) { clock_.emplace(std::make_shared<platform::ScaledClock>(factor)); }

std::vector<LogLine> PortalTest::log_lines() {
    std::lock_guard lock(log_mutex_);
    return log_;
}

std::vector<std::string> PortalTest::logged(const std::string& level) {
    std::vector<std::string> out;
    const std::string tag = "[" + level + "] ";
    for (const auto& l : log_lines()) {
        if (l.level != level) continue;
        // Cuts off time and level: for INIT, "[09:05:07] [INIT] text" becomes "text". A line
        // without the tag is kept whole.
        const auto at = l.line.find(tag);
        out.push_back(at == std::string::npos ? l.line : l.line.substr(at + tag.size()));
    }
    return out;
}

}  // namespace pellum::portal
