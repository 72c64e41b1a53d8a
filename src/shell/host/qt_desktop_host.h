#pragma once
// The start-up's window toolkit: Qt widgets with a web view.

#include <memory>

#include "shell/host/main_window.h"
#include "shell/startup.h"

namespace pellum::shell::host {

// Needs a running QApplication; owns the window it makes.
class QtDesktopHost final : public DesktopHost {
public:
    std::shared_ptr<WebWindow> create_main_window(const MainWindowSpec& spec, std::shared_ptr<PellumDesktopAPI> bridge,
                                                  std::function<void()> on_closed) override;
    void run_event_loop() override;

    MainWindow* window() const { return window_.get(); }

private:
    std::unique_ptr<MainWindow> window_;
};

// The whole program on the main thread: prepares the process, makes the
// QApplication, the bridge object and the window, and runs until the window has
// closed. Returns the exit code.
int run_desktop_program(int argc, char** argv);

}  // namespace pellum::shell::host
