#pragma once
// PellumDesktopAPI: the one object the page's script talks to. The page calls its
// public operations by name and gets JSON answers; the back end pushes into the
// page through `_eval_js`. It lives from start-up to the end of the process; every
// thread it starts holds a reference to it. The dispatch, the sidebar services and
// the update flow are its parts; it forwards each operation to its part.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "shell/common/bridge_state.h"
#include "shell/dispatch/bridge_services.h"
#include "shell/dispatch/dashboard_dispatch.h"
#include "shell/dispatch/mission_entries.h"
#include "shell/updates/update_flow.h"

namespace pellum::shell {

class PellumDesktopAPI : public BridgeState {
public:
    // Registers the log push; from then on every log line is offered to the page.
    static std::shared_ptr<PellumDesktopAPI> create(MissionEntries missions = MissionEntries::real());
    ~PellumDesktopAPI() override;

    // --- core, post-start set-up (pellum_desktop_api.cpp) ---
    void bind_window(std::shared_ptr<WebWindow> window);
    void _push_log_to_ui(const std::string& formatted_msg, const std::string& level = "INFO");
    // {version, theme, logo_data_uri}; starts the workers, and the set-up on the first call.
    Json init_app();
    void _maximize_main_window();
    void _on_post_start_setup();

    // --- dashboard state and mission dispatch (dispatch/dashboard_dispatch.h) ---
    Json get_dashboard_state();
    void sync_ui_state() override;
    Json prepare_mission(const std::string& menu_code);
    Json execute_period_mission(const std::string& menu_code, const std::string& thn,
                                const std::vector<std::string>& selected_months, bool download_pdf = false);
    Json execute_credit_mission(const std::string& menu_code);
    void enable_ui();
    [[noreturn]] void force_shutdown();

    // --- sidebar and header services (dispatch/bridge_services.h) ---
    std::string toggle_theme();
    Json pick_excel_file(const std::string& kind);
    Json download_template(const std::string& kind);
    Json open_output_folder();
    Json open_whatsapp();
    Json open_pdf_guide();
    Json get_telegram_settings();
    Json test_telegram(const std::optional<std::string>& token, const std::optional<std::string>& chat_id);
    Json save_telegram(const std::optional<std::string>& token, const std::optional<std::string>& chat_id);

    // --- background workers (updates/background_workers.h) ---
    void _bg_inet_checker();
    void _bg_periodic_tick();
    void _bg_version_checker();

    // --- update check and installer download (updates/update_flow.h) ---
    Json check_for_update(bool manual = false);
    Json open_update_url(const std::string& custom_url = "");
    Json start_auto_update();
    void _emit_update_progress(const Json& payload);
    void _bg_download_and_install_update(const std::string& dl_url, const std::string& latest_ver);

private:
    explicit PellumDesktopAPI(MissionEntries missions);
    // Runs `method` of this object on a daemon thread that keeps the object alive.
    void start_own_daemon(void (PellumDesktopAPI::*method)());

    DashboardDispatch dispatch_;
    BridgeServices services_;
    UpdateFlow updates_;
    std::once_flag post_start_once_;
};

}  // namespace pellum::shell
