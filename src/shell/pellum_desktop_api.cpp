#include "shell/pellum_desktop_api.h"

#include "config/settings.h"
#include "platform/clock.h"
#include "services/log.h"
#include "services/sleep_control.h"
#include "settings/user_settings.h"
#include "shell/asset_path.h"
#include "shell/daemon_thread.h"
#include "shell/shell_constants.h"

namespace pellum::shell {

std::string ascii_json(const Json& value) { return value.dump(-1, ' ', true, Json::error_handler_t::replace); }

std::string push_script(const std::string& callback, const std::vector<Json>& arguments) {
    std::string args;
    for (const auto& argument : arguments) {
        if (!args.empty()) args += ", ";
        args += ascii_json(argument);
    }
    return "if (window." + callback + ") window." + callback + "(" + args + ");";
}

Json initial_update_info() {
    return Json{{"available", false},       {"current_version", VERSION()}, {"latest_version", VERSION()},
                {"min_required_version", ""}, {"mandatory", false},         {"download_url", ""},
                {"release_date", ""},         {"release_notes", ""}};
}

PellumDesktopAPI::PellumDesktopAPI(MissionEntries missions)
    : update_info(initial_update_info()), missions_(std::move(missions)) {}

PellumDesktopAPI::~PellumDesktopAPI() = default;

std::shared_ptr<PellumDesktopAPI> PellumDesktopAPI::create(MissionEntries missions) {
    std::shared_ptr<PellumDesktopAPI> api(new PellumDesktopAPI(std::move(missions)));
    // A weak reference: the log outlives the object in tests.
    services::set_log_stream_callback(
        [weak = std::weak_ptr<PellumDesktopAPI>(api)](const std::string& line, const std::string& level) {
            if (auto self = weak.lock()) self->_push_log_to_ui(line, level);
        });
    return api;
}

void PellumDesktopAPI::start_own_daemon(void (PellumDesktopAPI::*method)()) {
    start_daemon([self = shared_from_this(), method] { ((*self).*method)(); });
}

void PellumDesktopAPI::bind_window(std::shared_ptr<WebWindow> window) { _window.set(std::move(window)); }

void PellumDesktopAPI::_eval_js(const std::string& js_code) {
    if (!_window.get() || !app_alive) return;
    try {
        std::lock_guard lock(_eval_lock);
        const auto window = _window.get();
        if (window && app_alive) window->evaluate_script(js_code);
    } catch (...) {
    }
}

void PellumDesktopAPI::_push_log_to_ui(const std::string& formatted_msg, const std::string& level) {
    if (!_window.get() || !app_alive) return;
    _eval_js(push_script("onLogLine", {Json(formatted_msg), Json(level.empty() ? std::string("INFO") : level)}));
}

Json PellumDesktopAPI::init_app() {
    const auto& mode = config::settings().APPEARANCE_MODE;
    auto theme = settings::baca_config_tema(mode.empty() ? std::string("Dark") : mode);
    if (theme == "System") theme = "Dark";
    // A page that starts again (however it was made to) gets no second set of workers.
    std::call_once(post_start_once_, [this] {
        start_own_daemon(&PellumDesktopAPI::_bg_inet_checker);
        start_own_daemon(&PellumDesktopAPI::_bg_periodic_tick);
        start_own_daemon(&PellumDesktopAPI::_bg_version_checker);
        start_own_daemon(&PellumDesktopAPI::_on_post_start_setup);
    });
    return Json{{"version", VERSION()}, {"theme", theme}, {"logo_data_uri", get_image_data_uri("logo.png")}};
}

void PellumDesktopAPI::_maximize_main_window() {
    const auto window = _window.get();
    if (!window || !app_alive) return;
    try {
        window->set_on_top(true);
        window->maximize();
        window->show();
    } catch (...) {
    }
    platform::pause_seconds(0.35);
    try {
        window->set_on_top(false);
    } catch (...) {
    }
}

void PellumDesktopAPI::_on_post_start_setup() {
    start_own_daemon(&PellumDesktopAPI::_maximize_main_window);
    services::cegah_sleep();
    services::catat_log("System Ready. Application: " + std::string(APP_NAME) + " v" + VERSION() +
                            " (Web-Desktop Edition)",
                        "INIT");
    if (!telegram_remote.get()) {
        auto remote = std::make_shared<telegram::TelegramRemote>([weak = weak_from_this()] {
            if (auto self = weak.lock()) self->force_shutdown();
        });
        telegram_remote.set(remote);
        remote->start();
    }
    const auto info = update_info.get();
    if (info.is_object() && info.value("available", false)) {
        start_daemon([self = shared_from_this()] {
            platform::pause_seconds(0.6);
            const auto current = self->update_info.get();
            if (self->app_alive && current.is_object() && current.value("available", false))
                self->_eval_js(push_script("onUpdateAvailable", {current}));
        });
    }
}

}  // namespace pellum::shell
