#include "shell/host/qt_desktop_host.h"

#include <QApplication>

#include <cstdlib>
#include <iostream>
#include <stdexcept>

#include "dialogs/dialog_texts.h"
#include "shell/common/shell_constants.h"
#include "shell/engine_switches.h"
#include "shell/fatal_startup.h"
#include "shell/host/page_scheme.h"
#include "shell/host/qt_web_window.h"

namespace pellum::shell::host {
namespace {

QtMessageHandler previous_handler = nullptr;

// Qt ends the process when it cannot start, for one when there is no display;
// that is a start-up failure like any other: a record, a line, exit code 1.
void toolkit_start_message(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        if (previous_handler) previous_handler(type, context, message);
        else std::cerr << message.toStdString() << std::endl;
        return;
    }
    const std::string text = message.toStdString();
    std::_Exit(handle_fatal_startup_error("Start-up failed while starting the window toolkit:\n" + text, text, false));
}

// Neither a command-line switch nor the environment may open remote debugging.
void close_remote_debugging() {
    qunsetenv("QTWEBENGINE_REMOTE_DEBUGGING");
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.isEmpty()) qputenv("QTWEBENGINE_CHROMIUM_FLAGS", QByteArray::fromStdString(
                                                                    without_remote_debugging(flags.toStdString())));
}

}  // namespace

std::shared_ptr<WebWindow> QtDesktopHost::create_main_window(const MainWindowSpec& spec,
                                                             std::shared_ptr<PellumDesktopAPI> bridge,
                                                             std::function<void()> on_closed) {
    if (window_) throw std::logic_error("the program has one window only");
    window_ = std::make_unique<MainWindow>(spec, std::move(bridge), std::move(on_closed));
    window_->show();
    return std::make_shared<QtWebWindow>(window_.get());
}

void QtDesktopHost::run_event_loop() { QApplication::exec(); }

int run_desktop_program(int argc, char** argv) {
    MissionEntries missions;
    try {
        missions = prepare_process();
    } catch (const std::exception& e) {
        std::cerr << APP_NAME << " gagal dijalankan: " << e.what() << std::endl;
        return 1;
    }
    // The program reads no arguments, so no switch reaches the toolkit either.
    close_remote_debugging();
    int program_only = argc > 0 ? 1 : 0;
    register_page_scheme();
    previous_handler = qInstallMessageHandler(toolkit_start_message);
    QApplication app(program_only, argv);
    qInstallMessageHandler(previous_handler);
    dialogs::use_indonesian_dialog_texts();
    QtDesktopHost host;
    return run_main_window(host, std::move(missions));
}

}  // namespace pellum::shell::host
