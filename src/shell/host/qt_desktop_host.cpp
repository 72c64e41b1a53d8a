#include "shell/host/qt_desktop_host.h"

#include <QApplication>

#include <iostream>
#include <stdexcept>

#include "shell/host/page_scheme.h"
#include "shell/host/qt_web_window.h"
#include "shell/shell_constants.h"

namespace pellum::shell::host {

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
    // The program reads no arguments, and the page gets no remote debugging: neither
    // a command-line switch nor the environment may turn it on.
    qunsetenv("QTWEBENGINE_REMOTE_DEBUGGING");
    int program_only = argc > 0 ? 1 : 0;
    register_page_scheme();
    QApplication app(program_only, argv);
    QtDesktopHost host;
    return run_main_window(host, std::move(missions));
}

}  // namespace pellum::shell::host
