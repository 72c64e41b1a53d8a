#include "shell/dispatch/dashboard_dispatch.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "config/progress_text.h"
#include "config/user_stop.h"
#include "platform/desktop.h"
#include "platform/seam.h"
#include "services/log.h"
#include "services/sleep_control.h"
#include "shell/common/daemon_thread.h"
#include "shell/common/shell_constants.h"
#include "shell/dispatch/credit_workbook_preview.h"

namespace pellum::shell {
namespace {

constexpr std::string_view kStandbyText = "Standby • Siap Menjalankan Misi";

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// Only the last path component goes to the page, and no choice yet gives an empty name.
std::string file_name_of(const std::optional<std::string>& path) {
    return path ? std::filesystem::path(*path).filename().string() : std::string();
}

// The object test comes first because value() throws on any other JSON type. Both flags must be
// true; a missing one counts as false.
bool is_mandatory_update(const Json& info) {
    return info.is_object() && info.value("available", false) && info.value("mandatory", false);
}

// The PDF download missions by the part of the menu code that names them; the
// first key found in the code wins.
struct DownloadWorker {
    std::string_view key;
    // A pointer to member picks the function out of the MissionEntries instance at hand, so the
    // table can be constant and still start the missions a test hands in.
    PeriodMission MissionEntries::*mission;
};

constexpr std::array<DownloadWorker, 4> kDownloadWorkers{{
    {"PDF EBUPOT", &MissionEntries::jalankan_download_pdf_ebupot},
    {"PDF FAKTUR KELUARAN", &MissionEntries::jalankan_download_pdf_faktur_keluaran},
    {"PDF 1721-A1", &MissionEntries::jalankan_download_pdf_a1},
    {"BUPOT PIHAK LAIN", &MissionEntries::jalankan_download_bupot_pihak_lain},
}};

Json workbook_refusal(bool is_faktur) {
    return Json{{"allowed", false},
                {"title", "Berkas Excel Belum Dipilih"},
                {"message", std::string("Silakan pilih file Excel ") + (is_faktur ? "Faktur Masukan" : "Dokumen Lain") +
                                " terlebih dahulu di bagian kiri (Sidebar)!"}};
}

// The error code overload makes a path that cannot be examined count as missing instead of
// throwing.
bool workbook_exists(const std::optional<std::string>& path) {
    std::error_code ec;
    return path && !path->empty() && std::filesystem::exists(*path, ec);
}

}  // namespace

Json DashboardDispatch::get_dashboard_state() const {
    // Taken once, so the type test and the value returned below refer to the same copy.
    const Json info = bridge_.update_info.get();
    return Json{{"file_faktur_name", file_name_of(bridge_.file_faktur.get())},
                {"file_dok_name", file_name_of(bridge_.file_dok.get())},
                {"is_running", bridge_.is_mission_running.load()},
                {"progress_text", config::progress_text()},
                {"app_version", VERSION()},
                {"update_info", info.is_object() ? info : Json::object()}};
}

void DashboardDispatch::sync_ui_state() { bridge_._eval_js(push_script("onStateSync", {get_dashboard_state()})); }

Json DashboardDispatch::prepare_mission(const std::string& menu_code) {
    const Json info = bridge_.update_info.get();
    // Comes before any look at the menu code, so a mandatory update blocks period and credit
    // missions alike.
    if (is_mandatory_update(info)) {
        // A missing or non-text version leaves the number in the message empty instead of
        // throwing.
        const auto latest = info.contains("latest_version") && info["latest_version"].is_string()
                                ? info["latest_version"].get<std::string>()
                                : std::string();
        bridge_._eval_js(push_script("onUpdateAvailable", {info}));
        return Json{{"allowed", false},
                    {"update_required", true},
                    {"title", "⚠️ Pembaruan Aplikasi Wajib"},
                    {"message", "Versi aplikasi Anda (v" + VERSION() +
                                    ") sudah tidak didukung untuk menjalankan misi robot.\n\nSilakan perbarui ke "
                                    "Pellum by Dravo v" +
                                    latest + " terlebih dahulu melalui jendela Pembaruan Otomatis."}};
    }
    // The prepopulated downloads are tested first, so they stay period missions even if their code
    // also contains "KREDIT". "KREDIT FAKTUR" goes on to the workbook check below.
    if (contains(menu_code, "DOWNLOAD PREPOP") || !contains(menu_code, "KREDIT"))
        return Json{{"allowed", true}, {"mode", "period"}, {"state", get_dashboard_state()}};

    const bool is_faktur = contains(menu_code, "FAKTUR");
    const auto file_path = is_faktur ? bridge_.file_faktur.get() : bridge_.file_dok.get();
    // The file may have been moved or deleted since it was chosen, so its presence is checked
    // again here.
    if (!workbook_exists(file_path)) return workbook_refusal(is_faktur);

    CreditWorkbookPreview preview;
    try {
        preview = preview_credit_workbook(*file_path);
    } catch (const std::exception& e) {
        return Json{{"allowed", false},
                    {"title", "Gagal Membaca File Excel"},
                    {"message", std::string("Terjadi kesalahan saat membaca file Excel:\n") + e.what()}};
    }
    // Rows that do not credit are what remains of the total: 10 rows with 7 crediting give 3.
    return Json{{"allowed", true},
                {"mode", "preview_credit"},
                {"credit_kind", is_faktur ? "faktur" : "dok"},
                {"file_name", file_name_of(file_path)},
                {"total_rows", preview.total_rows},
                {"total_kredit", preview.total_kredit},
                {"total_uncredit", preview.total_rows - preview.total_kredit},
                {"rows", std::move(preview.rows)},
                {"state", get_dashboard_state()}};
}

Json DashboardDispatch::execute_period_mission(const std::string& menu_code, const std::string& thn,
                                               const std::vector<std::string>& selected_months, bool download_pdf) {
    bool idle = false;
    // Test and set in one atomic step: of two calls arriving together, one turns false into true
    // and the other is refused. A separate read and write could let both through.
    if (!bridge_.is_mission_running.compare_exchange_strong(idle, true))
        return Json{{"started", false}, {"state", get_dashboard_state()}};
    // Set before the push below, so that the state sent to the page already carries this text.
    config::set_progress_text("Menyiapkan misi: " + menu_code + "...");
    sync_ui_state();

    // The mission's call back keeps the bridge object, and with it this dispatch, alive.
    const CallbackFinish finish = [keep = bridge_.shared_from_this(), this] { enable_ui(); };
    // Each worker below captures copies of the mission, the year and the months, because this
    // method returns while the thread is still using them. download_pdf reaches only the invoice
    // download.
    std::function<void()> worker;
    if (contains(menu_code, "DOWNLOAD PREPOP")) {
        if (contains(menu_code, "FAKTUR"))
            worker = [mission = missions_.jalankan_download_prepop_faktur, thn, selected_months, finish, download_pdf] {
                mission(thn, selected_months, finish, download_pdf);
            };
        else
            worker = [mission = missions_.jalankan_download_prepop_doklain, thn, selected_months, finish] {
                mission(thn, selected_months, finish);
            };
    } else {
        // "DOWNLOAD PDF FAKTUR KELUARAN" skips the first row and matches the second, where the
        // search stops.
        for (const auto& row : kDownloadWorkers) {
            if (!contains(menu_code, row.key)) continue;
            worker = [mission = missions_.*row.mission, thn, selected_months, finish] {
                mission(thn, selected_months, finish);
            };
            break;
        }
    }
    // No mission matched, so no callback will ever come; the flag taken above has to be released
    // here or later missions would be refused.
    if (!worker) {
        enable_ui();
        return Json{{"started", false}, {"state", get_dashboard_state()}};
    }
    // From here on the flag is released through the finish callback, so a mission has to call it
    // on every way out.
    start_daemon(std::move(worker));
    return Json{{"started", true}, {"state", get_dashboard_state()}};
}

Json DashboardDispatch::execute_credit_mission(const std::string& menu_code) {
    const bool is_faktur = contains(menu_code, "FAKTUR");
    // No choice becomes an empty path, handed to the mission as it is. The check for an existing
    // workbook belongs to prepare_mission, not to this method.
    const auto file_path = (is_faktur ? bridge_.file_faktur.get() : bridge_.file_dok.get()).value_or(std::string());
    const auto& mission = is_faktur ? missions_.jalankan_faktur_pajak_credit : missions_.jalankan_dokumen_lain_credit;

    bool idle = false;
    if (!bridge_.is_mission_running.compare_exchange_strong(idle, true))
        return Json{{"started", false}, {"state", get_dashboard_state()}};
    config::set_progress_text("Menjalankan eksekusi: " + menu_code + "...");
    sync_ui_state();

    const CallbackFinish finish = [keep = bridge_.shared_from_this(), this] { enable_ui(); };
    // Capturing the reference by value copies the function itself, so the thread does not depend
    // on the member.
    start_daemon([mission, file_path, finish] { mission(file_path, finish); });
    return Json{{"started", true}, {"state", get_dashboard_state()}};
}

void DashboardDispatch::enable_ui() {
    // Flag and text change before the push, so the page receives the idle state and not the one of
    // the mission just ended.
    bridge_.is_mission_running = false;
    config::set_progress_text(std::string(kStandbyText));
    sync_ui_state();
}

void force_shutdown() {
    services::catat_log("Menerima perintah Shutdown dari Telegram!", "CRITICAL");
    config::request_user_stop();
    services::izinkan_sleep();
    platform::use<platform::Desktop>().hard_exit(0);
    // The desktop's exit does not come back; should it ever, the stop still holds.
    std::_Exit(0);
}

}  // namespace pellum::shell
