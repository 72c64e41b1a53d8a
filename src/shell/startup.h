#pragma once
// The program's start-up: the order in which the process is prepared, the bridge
// object and the one window are made and the event loop runs, and what happens
// when that fails. The window toolkit comes in through DesktopHost.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "shell/common/web_window.h"
#include "shell/dispatch/mission_entries.h"
#include "shell/pellum_desktop_api.h"

namespace pellum::shell {

struct MainWindowSpec {
    std::string title;
    std::string document;  // the whole page as HTML text
    int width = 0;
    int height = 0;
    int min_width = 0;
    int min_height = 0;
    std::string background;  // the window's colour before the page paints
    std::filesystem::path storage_folder;  // the page's persistent storage and cache
};

// The window toolkit as the start-up uses it.
class DesktopHost {
public:
    virtual ~DesktopHost() = default;
    // The window showing `spec.document`, whose page may call the bridge operations
    // of `bridge`. `on_closed` runs once the user has closed the window.
    virtual std::shared_ptr<WebWindow> create_main_window(const MainWindowSpec& spec,
                                                          std::shared_ptr<PellumDesktopAPI> bridge,
                                                          std::function<void()> on_closed) = 0;
    // Returns once the window has closed.
    virtual void run_event_loop() = 0;
};

// Taskbar identity, settings (which create the output and data folders), the
// system trust store, the front-end document, and the program's mission entries.
// Failures here end the process without the fatal start-up handling.
MissionEntries prepare_process();

// The window, its size and look, the filled-in page, and the storage folder.
MainWindowSpec main_window_spec();

// From the bridge object to the end of the event loop; a failure anywhere in it
// goes to the fatal start-up handling. Returns the process's exit code.
int run_main_window(DesktopHost& host, MissionEntries missions);

// The window has closed: no more pushes into the page, the computer may sleep,
// and the browser drivers we started (with their browsers) end.
void _on_closed(PellumDesktopAPI& api);

}  // namespace pellum::shell
