#pragma once
// PellumDesktopAPI: the one object the page's script talks to. The page calls its
// public operations by name and gets JSON answers; the back end pushes into the
// page through `_eval_js`. It lives from start-up to the end of the process; every
// thread it starts holds a reference to it.

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "shell/guarded.h"
#include "shell/mission_entries.h"
#include "shell/web_window.h"
#include "telegram/telegram_remote.h"

namespace pellum::shell {

using Json = nlohmann::ordered_json;

class PellumDesktopAPI : public std::enable_shared_from_this<PellumDesktopAPI> {
public:
    // Registers the log push; from then on every log line is offered to the page.
    static std::shared_ptr<PellumDesktopAPI> create(MissionEntries missions = MissionEntries::real());
    ~PellumDesktopAPI();
    PellumDesktopAPI(const PellumDesktopAPI&) = delete;
    PellumDesktopAPI& operator=(const PellumDesktopAPI&) = delete;

    // --- core, post-start set-up (pellum_desktop_api.cpp) ---
    void bind_window(std::shared_ptr<WebWindow> window);
    // Never fails to its caller; skipped without a window or once the window closed.
    void _eval_js(const std::string& js_code);
    void _push_log_to_ui(const std::string& formatted_msg, const std::string& level = "INFO");
    // {version, theme, logo_data_uri}; starts the workers, and the set-up on the first call.
    Json init_app();
    void _maximize_main_window();
    void _on_post_start_setup();

    // --- dashboard state and mission dispatch (dashboard_dispatch.cpp) ---
    Json get_dashboard_state();
    void sync_ui_state();
    Json prepare_mission(const std::string& menu_code);
    Json execute_period_mission(const std::string& menu_code, const std::string& thn,
                                const std::vector<std::string>& selected_months, bool download_pdf = false);
    Json execute_credit_mission(const std::string& menu_code);
    void enable_ui();
    [[noreturn]] void force_shutdown();

    // --- sidebar and header services (bridge_services.cpp) ---
    std::string toggle_theme();
    Json pick_excel_file(const std::string& kind);
    Json download_template(const std::string& kind);
    Json open_output_folder();
    Json open_whatsapp();
    Json open_pdf_guide();
    Json get_telegram_settings();
    Json test_telegram(const std::optional<std::string>& token, const std::optional<std::string>& chat_id);
    Json save_telegram(const std::optional<std::string>& token, const std::optional<std::string>& chat_id);

    // --- background workers (background_workers.cpp) ---
    void _bg_inet_checker();
    void _bg_periodic_tick();
    void _bg_version_checker();

    // --- update check and installer download (update_flow.cpp) ---
    Json check_for_update(bool manual = false);
    Json open_update_url(const std::string& custom_url = "");
    Json start_auto_update();
    void _emit_update_progress(const Json& payload);
    void _bg_download_and_install_update(const std::string& dl_url, const std::string& latest_ver);

    // --- fields ---
    Guarded<std::shared_ptr<WebWindow>> _window;
    std::atomic<bool> app_alive{true};
    std::atomic<bool> is_mission_running{false};
    Guarded<std::optional<std::string>> file_faktur;
    Guarded<std::optional<std::string>> file_dok;
    Guarded<std::shared_ptr<telegram::TelegramRemote>> telegram_remote;
    std::mutex _eval_lock;
    std::atomic<bool> is_updating{false};
    Guarded<Json> update_info;

private:
    explicit PellumDesktopAPI(MissionEntries missions);
    // Runs `method` of this object on a daemon thread that keeps the object alive.
    void start_own_daemon(void (PellumDesktopAPI::*method)());

    MissionEntries missions_;
    std::once_flag post_start_once_;
};

// "if (window.{callback}) window.{callback}({arguments});", each argument as JSON
// with every character outside ASCII written as a \u escape.
std::string push_script(const std::string& callback, const std::vector<Json>& arguments);

// JSON text with every character outside ASCII as a \u escape; maps keep their order.
std::string ascii_json(const Json& value);

// The update record the shell starts with: nothing available, the running version.
Json initial_update_info();

}  // namespace pellum::shell
