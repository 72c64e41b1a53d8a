#pragma once
// The real main window with the real page, its bridge object on recording
// missions, desktop and power, and every outside address dead.

#include <gtest/gtest.h>

#include <QString>
#include <QVariant>

#include <chrono>
#include <functional>
#include <memory>

#include "dispatch_fixture.h"
#include "offline_shell.h"
#include "shell/host/qt_desktop_host.h"
#include "shell/startup.h"

class QFileDialog;

namespace pellum::test {

// Runs `action` once, from inside the dialog's own event loop, on the first file
// dialog of `window` that shows.
class FileDialogWatcher {
public:
    FileDialogWatcher(QWidget* window, std::function<void(QFileDialog&)> action);
    ~FileDialogWatcher();
    bool seen() const { return seen_; }

private:
    struct Poll;
    std::unique_ptr<Poll> poll_;
    bool seen_ = false;
};

class HostWindowTest : public ::testing::Test {
protected:
    static constexpr const char* kVersion = "9.8.7";

    HostWindowTest() : HostWindowTest([](shell::MainWindowSpec&) {}) {}
    // `adjust` changes the program's window before it is made.
    explicit HostWindowTest(const std::function<void(shell::MainWindowSpec&)>& adjust);
    ~HostWindowTest() override;

    // Processes GUI events until `done` holds; false after `limit`.
    static bool wait_until(const std::function<bool()>& done,
                           std::chrono::milliseconds limit = std::chrono::seconds(15));
    // The value of `script` in the page; invalid after `limit`.
    QVariant page_value(const QString& script, std::chrono::milliseconds limit = std::chrono::seconds(10));
    // Waits until `condition`, a script expression, is true in the page.
    bool page_until(const QString& condition, std::chrono::milliseconds limit = std::chrono::seconds(15));
    // Starts `call` (a script expression giving a Promise) and waits for it to
    // settle: "resolved:{JSON}" or "rejected:{is an Error}:{message}".
    QString settle(const QString& call, std::chrono::milliseconds limit = std::chrono::seconds(15));
    // Starts the call under `slot` without waiting; read it with settled(slot).
    void start_call(const QString& slot, const QString& call);
    QString settled(const QString& slot, std::chrono::milliseconds limit = std::chrono::seconds(15));
    bool bridge_ready() { return page_until(QStringLiteral("typeof window.PellumDesktopAPI === 'object'")); }

    shell::host::MainWindow& main_window() { return *host_->window(); }

    OfflineShell shell;
    RecordingMissions missions;
    std::shared_ptr<RecordingDesktop> desktop = std::make_shared<RecordingDesktop>();
    std::shared_ptr<RecordingPower> power = std::make_shared<RecordingPower>();

private:
    platform::Override<platform::Desktop> desktop_override_{desktop};
    platform::Override<platform::Power> power_override_{power};

protected:
    std::shared_ptr<shell::PellumDesktopAPI> api;
    std::unique_ptr<shell::host::QtDesktopHost> host_;
    std::shared_ptr<shell::WebWindow> window;
};

}  // namespace pellum::test
