#pragma once
// The sidebar's and the header's operations: the theme, the credit workbooks and
// their templates, the output folder, the support chat, the user guide, and the
// Telegram settings with their test message.

#include <optional>
#include <string>

#include "shell/common/bridge_state.h"
#include "shell/dispatch/dashboard_dispatch.h"

namespace pellum::shell {

class BridgeServices {
public:
    BridgeServices(BridgeState& bridge, DashboardDispatch& dispatch) : bridge_(bridge), dispatch_(dispatch) {}

    std::string toggle_theme();
    Json pick_excel_file(const std::string& kind);
    Json download_template(const std::string& kind);
    Json open_output_folder();
    Json open_whatsapp();
    Json open_pdf_guide();
    Json get_telegram_settings();
    Json test_telegram(const std::optional<std::string>& token, const std::optional<std::string>& chat_id);
    // Stores the settings and starts a new remote-control listener in place of the old one.
    Json save_telegram(const std::optional<std::string>& token, const std::optional<std::string>& chat_id);

private:
    BridgeState& bridge_;
    DashboardDispatch& dispatch_;
};

}  // namespace pellum::shell
