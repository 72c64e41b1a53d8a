#include "shell/host/qt_desktop_host.h"

#include <QApplication>

#include <stdexcept>

#include "shell/host/page_scheme.h"
#include "shell/host/qt_web_window.h"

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
    auto missions = prepare_process();
    // No remote debugging of the page, whatever the environment says.
    qunsetenv("QTWEBENGINE_REMOTE_DEBUGGING");
    register_page_scheme();
    QApplication app(argc, argv);
    QtDesktopHost host;
    return run_main_window(host, std::move(missions));
}

}  // namespace pellum::shell::host
