#pragma once
// The bridge object's view of the main window. Any thread may call it: scripts are
// queued to the GUI thread in order, dialogs and window changes run there while
// the caller waits. Once the window is gone, scripts are dropped and the rest fails.

#include <QPointer>

#include "shell/common/web_window.h"
#include "shell/host/main_window.h"

namespace pellum::shell::host {

class QtWebWindow final : public WebWindow {
public:
    explicit QtWebWindow(MainWindow* window);

    void evaluate_script(const std::string& js_code) override;
    std::vector<std::string> open_file_dialog(const std::vector<std::string>& filters) override;
    std::optional<std::string> save_file_dialog(const std::string& proposed_name,
                                                const std::vector<std::string>& filters) override;
    void set_on_top(bool on_top) override;
    void maximize() override;
    void show() override;

private:
    // The window on the GUI thread; fails when it is gone.
    MainWindow& living_window() const;

    QPointer<MainWindow> window_;
};

}  // namespace pellum::shell::host
