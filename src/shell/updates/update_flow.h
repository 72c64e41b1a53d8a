#pragma once
// The update check and the installer download of the bridge object: the record of
// the latest version kept for the page, the publisher's page opened on request, and
// the installer fetched from a trusted address, checked and started.

#include <exception>
#include <filesystem>
#include <string>

#include "shell/common/bridge_state.h"

namespace pellum::shell {

class UpdateFlow {
public:
    explicit UpdateFlow(BridgeState& bridge) : bridge_(bridge) {}

    // Asks the publisher for the latest version and keeps its record in `update_info`;
    // `manual` logs the answer even when nothing changed.
    Json check_for_update(bool manual = false);
    Json open_update_url(const std::string& custom_url = "");
    // Refused while a mission runs or a download is under way; otherwise starts the
    // download on a daemon thread.
    Json start_auto_update();
    void emit_update_progress(const Json& payload);
    // On success the installer runs and the process ends.
    void download_and_install_update(const std::string& dl_url, const std::string& latest_ver);

private:
    void report_failed_download(const std::filesystem::path& part_path, const std::exception* failure);

    BridgeState& bridge_;
};

}  // namespace pellum::shell
