/*
 * Builds the bridge object, connects the log to the page, starts the worker threads and hands the
 * page's other calls to the dispatch, services and update parts. Creation goes through a factory
 * because the log callback and the Telegram callback need weak references to a shared object. The
 * first `init_app` starts four background threads, one of which runs the set-up: keep the computer
 * awake, start the Telegram remote, announce a stored update. The threads and the page's calls
 * share the window slot, `update_info` and `app_alive`, so a push has to allow for a window that
 * is not bound yet or already closed.
 */
#include "shell/pellum_desktop_api.h"

#include "config/settings.h"
#include "platform/clock.h"
#include "services/log.h"
#include "services/sleep_control.h"
#include "settings/user_settings.h"
#include "shell/common/asset_path.h"
#include "shell/common/daemon_thread.h"
#include "shell/common/shell_constants.h"
#include "shell/updates/background_workers.h"

namespace pellum::shell {

// The parts receive `*this` while it is still being built, and no shared_ptr owns it yet, so
// `weak_from_this` yields nothing during construction. Members are initialised in the header's
// declaration order: `dispatch_` has to stay declared before `services_`, which is given it.
PellumDesktopAPI::PellumDesktopAPI(MissionEntries missions)
    : dispatch_(*this, std::move(missions)), services_(*this, dispatch_), updates_(*this) {}

PellumDesktopAPI::~PellumDesktopAPI() = default;

std::shared_ptr<PellumDesktopAPI> PellumDesktopAPI::create(MissionEntries missions) {
    // Plain `new`, because `make_shared` cannot reach the private constructor. The callback is
    // registered afterwards, since its weak reference needs the owning pointer to exist.
    std::shared_ptr<PellumDesktopAPI> api(new PellumDesktopAPI(std::move(missions)));
    // A weak reference: the log outlives the object in tests.
    services::set_log_stream_callback(
        [weak = std::weak_ptr<PellumDesktopAPI>(api)](const std::string& line, const std::string& level) {
            // The lock keeps the object alive for the length of the push; once the object is gone,
            // the line is skipped.
            if (auto self = weak.lock()) self->_push_log_to_ui(line, level);
        });
    return api;
}

void PellumDesktopAPI::start_own_daemon(void (PellumDesktopAPI::*method)()) {
    // The lambda holds a raw `this`, so the lifetime promised in the header has to come from
    // `run_in_background`; a bare thread in its place would lose it.
    run_in_background([this, method] { (this->*method)(); });
}

void PellumDesktopAPI::bind_window(std::shared_ptr<WebWindow> window) { _window.set(std::move(window)); }

void PellumDesktopAPI::_push_log_to_ui(const std::string& formatted_msg, const std::string& level) {
    // Log lines can come before `bind_window` has run, as `create` registers the callback first,
    // and after the window has closed. Both kinds are dropped here.
    if (!_window.get() || !app_alive) return;
    _eval_js(push_script("onLogLine", {Json(formatted_msg), Json(level.empty() ? std::string("INFO") : level)}));
}

Json PellumDesktopAPI::init_app() {
    const auto& mode = config::settings().APPEARANCE_MODE;
    auto theme = settings::baca_config_tema(mode.empty() ? std::string("Dark") : mode);
    // The page is not given "System" as a theme: that answer is turned into "Dark", the same value
    // that stands in for an empty setting.
    if (theme == "System") theme = "Dark";
    // A page that starts again (however it was made to) gets no second set of workers.
    std::call_once(post_start_once_, [this] {
        // These run off the calling thread, so the page has its answer without waiting for a
        // network probe or a worker's pause.
        start_own_daemon(&PellumDesktopAPI::_bg_inet_checker);
        start_own_daemon(&PellumDesktopAPI::_bg_periodic_tick);
        start_own_daemon(&PellumDesktopAPI::_bg_version_checker);
        start_own_daemon(&PellumDesktopAPI::_on_post_start_setup);
    });
    return Json{{"version", VERSION()}, {"theme", theme}, {"logo_data_uri", get_image_data_uri("logo.png")}};
}

void PellumDesktopAPI::_maximize_main_window() {
    // The local pointer keeps the window alive through the pause. Topmost is switched on to bring
    // the window forward and off again 0.35 s later; the separate try blocks make sure a failure
    // while raising it still leads to the switch-off, without which it could stay above other
    // programs.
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
    // On a thread of its own, so that its pause does not hold up the rest of the set-up.
    start_own_daemon(&PellumDesktopAPI::_maximize_main_window);
    services::cegah_sleep();
    services::catat_log("System Ready. Application: " + std::string(APP_NAME) + " v" + VERSION() +
                            " (Web-Desktop Edition)",
                        "INIT");
    if (!telegram_remote.get()) {
        // This object holds the remote and the remote is given this callback; a strong reference
        // here could form a cycle that keeps both alive.
        auto remote = std::make_shared<telegram::TelegramRemote>([weak = weak_from_this()] {
            if (weak.lock()) shell::force_shutdown();
        });
        telegram_remote.set(remote);
        remote->start();
    }
    const auto info = update_info.get();
    if (info.is_object() && info.value("available", false)) {
        run_in_background([this] {
            platform::pause_seconds(0.6);
            // Read again after the pause, because the version checker runs at the same time and
            // may have replaced the record; the page is shown the current one, or nothing if it no
            // longer offers an update.
            const auto current = update_info.get();
            if (app_alive && current.is_object() && current.value("available", false))
                _eval_js(push_script("onUpdateAvailable", {current}));
        });
    }
}

// --- forwarded to the parts ---

Json PellumDesktopAPI::get_dashboard_state() { return dispatch_.get_dashboard_state(); }
// The background workers reach this override through their `BridgeState` reference.
void PellumDesktopAPI::sync_ui_state() { dispatch_.sync_ui_state(); }
Json PellumDesktopAPI::prepare_mission(const std::string& menu_code) { return dispatch_.prepare_mission(menu_code); }
Json PellumDesktopAPI::execute_period_mission(const std::string& menu_code, const std::string& thn,
                                              const std::vector<std::string>& selected_months, bool download_pdf) {
    return dispatch_.execute_period_mission(menu_code, thn, selected_months, download_pdf);
}
Json PellumDesktopAPI::execute_credit_mission(const std::string& menu_code) {
    return dispatch_.execute_credit_mission(menu_code);
}
void PellumDesktopAPI::enable_ui() { dispatch_.enable_ui(); }
// The `shell::` prefix matters: without it the name would find this member and call itself without
// end.
void PellumDesktopAPI::force_shutdown() { shell::force_shutdown(); }

std::string PellumDesktopAPI::toggle_theme() { return services_.toggle_theme(); }
Json PellumDesktopAPI::pick_excel_file(const std::string& kind) { return services_.pick_excel_file(kind); }
Json PellumDesktopAPI::download_template(const std::string& kind) { return services_.download_template(kind); }
Json PellumDesktopAPI::open_output_folder() { return services_.open_output_folder(); }
Json PellumDesktopAPI::open_whatsapp() { return services_.open_whatsapp(); }
Json PellumDesktopAPI::open_pdf_guide() { return services_.open_pdf_guide(); }
Json PellumDesktopAPI::get_telegram_settings() { return services_.get_telegram_settings(); }
Json PellumDesktopAPI::test_telegram(const std::optional<std::string>& token,
                                     const std::optional<std::string>& chat_id) {
    return services_.test_telegram(token, chat_id);
}
Json PellumDesktopAPI::save_telegram(const std::optional<std::string>& token,
                                     const std::optional<std::string>& chat_id) {
    return services_.save_telegram(token, chat_id);
}

// The loops live in the background workers' functions; these members give `start_own_daemon` a
// method pointer to run.
void PellumDesktopAPI::_bg_inet_checker() { run_inet_checker(*this); }
void PellumDesktopAPI::_bg_periodic_tick() { run_periodic_tick(*this, updates_); }
void PellumDesktopAPI::_bg_version_checker() { run_version_checker(updates_); }

Json PellumDesktopAPI::check_for_update(bool manual) { return updates_.check_for_update(manual); }
Json PellumDesktopAPI::open_update_url(const std::string& custom_url) { return updates_.open_update_url(custom_url); }
Json PellumDesktopAPI::start_auto_update() { return updates_.start_auto_update(); }
void PellumDesktopAPI::_emit_update_progress(const Json& payload) { updates_.emit_update_progress(payload); }
// Does the work on the calling thread and does not claim `is_updating`; `start_auto_update` is the
// entry that takes the flag and moves the download to the background.
void PellumDesktopAPI::_bg_download_and_install_update(const std::string& dl_url, const std::string& latest_ver) {
    updates_.download_and_install_update(dl_url, latest_ver);
}

}  // namespace pellum::shell
