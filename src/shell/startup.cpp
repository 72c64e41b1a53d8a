#include "shell/startup.h"

#include "config/settings.h"
#include "config/user_stop.h"
#include "net/trust_store.h"
#include "platform/processes.h"
#include "platform/seam.h"
#include "platform/taskbar.h"
#include "services/sleep_control.h"
#include "shell/common/shell_constants.h"
#include "shell/fatal_startup.h"
#include "shell/front_end_page.h"
#include "web_ui/front_end_document.h"
#include "webdriver/driver_process.h"

namespace pellum::shell {

MissionEntries prepare_process() {
    platform::set_taskbar_identity(std::string(TASKBAR_IDENTITY));
    // Called for its effect, as is the document below: both are loaded here, before a window
    // exists, and their results are dropped.
    config::settings();
    net::ensure_system_truststore();
    web_ui::front_end_document();
    return MissionEntries::real();
}

MainWindowSpec main_window_spec() {
    MainWindowSpec spec;
    spec.title = std::string(WINDOW_TITLE);
    spec.document = front_end_page();
    spec.width = 1280;
    spec.height = 800;
    spec.min_width = 1040;
    spec.min_height = 680;
    spec.background = "#0b1120";
    spec.storage_folder = std::filesystem::path(config::settings().APP_DATA_DIR) / "WebView2_Cache";
    return spec;
}

void _on_closed(PellumDesktopAPI& api) {
    api.app_alive = false;
    // Before the driver goes: a running mission then ends as the user's, not as an error.
    config::request_user_stop();
    services::izinkan_sleep();
    // The process is about to end at once; a running mission's driver and its
    // browser (with the portal session) must not stay behind it.
    try {
        platform::use<platform::Processes>().end_all_started(webdriver::DriverProcess::kind);
    } catch (...) {
    }
}

int run_main_window(DesktopHost& host, MissionEntries missions) {
    std::string step = "creating the bridge object";
    try {
        const auto api = PellumDesktopAPI::create(std::move(missions));
        step = "preparing the page";
        const auto spec = main_window_spec();
        // The web view opens its storage when it is made, so the folder comes first.
        step = "creating the web view storage folder " + spec.storage_folder.string();
        std::filesystem::create_directories(spec.storage_folder);
        step = "creating the window";
        // The bridge holds the window through `bind_window`, so the window's callback takes a weak
        // reference to avoid a cycle.
        const auto window = host.create_main_window(spec, api, [weak = std::weak_ptr(api)] {
            if (const auto self = weak.lock()) _on_closed(*self);
        });
        // Bound before the loop runs, since pushes need the window slot filled.
        api->bind_window(window);
        step = "running the event loop";
        host.run_event_loop();
        return 0;
    } catch (...) {
        const auto failure = std::current_exception();
        return handle_fatal_startup_error(startup_failure_trace(failure, step), startup_failure_message(failure));
    }
}

}  // namespace pellum::shell
