#pragma once
// What the bridge object asks of the one window that shows the page. The Qt host
// implements it; tests answer it with a double.

#include <optional>
#include <string>
#include <vector>

namespace pellum::shell {

class WebWindow {
public:
    virtual ~WebWindow() = default;
    // Runs a script in the page; the result is not used. May throw when the page
    // or the window is gone.
    virtual void evaluate_script(const std::string& js_code) = 0;
    // The native open dialog for one file; blocks the calling thread until the user
    // closes it. `filters` in the form "Excel Files (*.xlsx)". Empty when cancelled.
    virtual std::vector<std::string> open_file_dialog(const std::vector<std::string>& filters) = 0;
    // The native save dialog with a proposed file name; none when cancelled.
    virtual std::optional<std::string> save_file_dialog(const std::string& proposed_name,
                                                        const std::vector<std::string>& filters) = 0;
    virtual void set_on_top(bool on_top) = 0;
    virtual void maximize() = 0;
    virtual void show() = 0;
};

}  // namespace pellum::shell
