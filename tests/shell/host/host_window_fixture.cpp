/*
 * Builds the real window inside a test program and drives its page from the GUI thread. The
 * constructor creates the application once, installs the settings, makes the bridge object and the
 * window, and binds the two; the destructor takes them apart and waits for the bridge object to
 * go. In between, the page helpers send a script and run the event loop until an answer is there,
 * since the page answers through events and blocking would stop them.
 */
#include "host_window_fixture.h"

#include <unistd.h>

#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QTimer>
#include <QWebEngineView>

#include "shell/host/page_scheme.h"
#include "shell/startup.h"

namespace pellum::test {
namespace {

// One application for the test program; the web engine needs its scheme and, on
// this machine, no GPU (and no sandbox when running as root) before it starts.
void ensure_application() {
    // Made on the first call and kept for the whole program, since a process can have one
    // QApplication at a time.
    static QApplication* app = [] {
        if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        // Flags already set in the environment win over this default.
        if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
        shell::host::register_page_scheme();
        // QApplication keeps references to argc and argv, so they have to live as long as it does.
        static int argc = 1;
        static char name[] = "shell_host_gui_tests";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    (void)app;
}

void process_events_briefly() {
    // Runs the loop for about 10 ms instead of sleeping, so timers, page answers and queued calls
    // are delivered meanwhile.
    QEventLoop loop;
    QTimer::singleShot(10, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

struct FileDialogWatcher::Poll {
    QTimer timer;
};

FileDialogWatcher::FileDialogWatcher(QWidget* window, std::function<void(QFileDialog&)> action)
    : poll_(std::make_unique<Poll>()) {
    poll_->timer.setInterval(20);
    QObject::connect(&poll_->timer, &QTimer::timeout, [this, window, action = std::move(action)] {
        auto* dialog = window->findChild<QFileDialog*>();
        if (seen_ || !dialog || !dialog->isVisible()) return;
        // Marked and stopped before the action runs: the action may process events itself, and a
        // further tick would otherwise start it again.
        seen_ = true;
        poll_->timer.stop();
        action(*dialog);
    });
    poll_->timer.start();
}

// Defined here because the unique_ptr needs the complete Poll to delete it.
FileDialogWatcher::~FileDialogWatcher() = default;

HostWindowTest::HostWindowTest(const std::function<void(shell::MainWindowSpec&)>& adjust) {
    ensure_application();
    auto s = shell.settings();
    // Installed before main_window_spec() builds the document, so the page carries this version.
    s.APP_VERSION = kVersion;
    config::install_settings(s);
    api = shell::PellumDesktopAPI::create(missions.entries());
    host_ = std::make_unique<shell::host::QtDesktopHost>();
    auto spec = shell::main_window_spec();
    adjust(spec);
    // A weak pointer, so that the window's callback does not keep the bridge object alive past the
    // fixture.
    window = host_->create_main_window(spec, api, [weak = std::weak_ptr(api)] {
        if (const auto self = weak.lock()) shell::_on_closed(*self);
    });
    api->bind_window(window);
}

HostWindowTest::~HostWindowTest() {
    missions.drop_callbacks();
    api->app_alive = false;
    host_.reset();
    window.reset();
    // The object's threads may still wait for the GUI thread (the maximise step),
    // so events keep running until the last of them has let go.
    std::weak_ptr<shell::PellumDesktopAPI> released = api;
    api.reset();
    EXPECT_TRUE(wait_until([&] { return released.expired(); }, std::chrono::seconds(20)));
}

bool HostWindowTest::wait_until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the clock, so a result that arrives during the last round
    // still counts.
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        process_events_briefly();
    }
    return true;
}

QVariant HostWindowTest::page_value(const QString& script, std::chrono::milliseconds limit) {
    // Shared with the callback, which may come after the limit when this function has returned.
    // The optional tells "no answer yet" from an answer that is itself an invalid value.
    auto result = std::make_shared<std::optional<QVariant>>();
    main_window().view()->page()->runJavaScript(script, [result](const QVariant& value) { *result = value; });
    if (!wait_until([&] { return result->has_value(); }, limit)) return QVariant();
    return **result;
}

bool HostWindowTest::page_until(const QString& condition, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    // The double negation turns the condition into a plain true or false. An invalid answer, as
    // from a script that failed, counts as not yet true and is asked again.
    while (page_value(QStringLiteral("!!(%1)").arg(condition)) != QVariant(true)) {
        if (std::chrono::steady_clock::now() > until) return false;
        process_events_briefly();
    }
    return true;
}

void HostWindowTest::start_call(const QString& slot, const QString& call) {
    // The slot is null until the promise settles, then holds a string. The final `true` is the
    // script's own value, so page_value returns without waiting for the promise. Both arguments go
    // in at once, so a %1 inside `call` stays untouched.
    page_value(QStringLiteral("window.__%1 = null; (%2).then("
                              "v => { window.__%1 = 'resolved:' + JSON.stringify(v); },"
                              "e => { window.__%1 = 'rejected:' + (e instanceof Error) + ':' + e.message; });"
                              "true")
                   .arg(slot, call));
}

QString HostWindowTest::settled(const QString& slot, std::chrono::milliseconds limit) {
    if (!page_until(QStringLiteral("window.__%1 !== null").arg(slot), limit)) return QStringLiteral("unsettled");
    return page_value(QStringLiteral("window.__%1").arg(slot)).toString();
}

QString HostWindowTest::settle(const QString& call, std::chrono::milliseconds limit) {
    // One slot is reused, and start_call sets it to null first, so an earlier answer is never
    // taken for this one.
    start_call(QStringLiteral("settle"), call);
    return settled(QStringLiteral("settle"), limit);
}

}  // namespace pellum::test
