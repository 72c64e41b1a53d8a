#include "modules/slip_profile_slots.h"

#include "config/progress_text.h"
#include "config/settings.h"
#include "modules/rekap_bupot_pdf.h"
#include "modules/slip_page_pass.h"
#include "modules/slip_table_waits.h"
#include "portal/downloaded_files.h"
#include "services/log.h"
#include "telegram/telegram.h"

namespace pellum::modules {

void gunakan_profil(DownloadMissionSlots& slots, const SlipDownloadProfile& profile, const std::string& tahun) {
    // The lambdas hold this pointer, not a copy: they see later changes to the profile and would
    // dangle if it were destroyed first.
    const SlipDownloadProfile* p = &profile;
    slots.table_ready = [p](webdriver::Session& driver, webdriver::BrowserWait& wait) {
        return tunggu_tabel_siap(driver, wait, *p);
    };
    slots.wait_overlays = [p](webdriver::BrowserWait& wait) { tunggu_overlay_tabel(wait, *p); };
    // tahun is copied into the closure, so the caller's string may be gone by the time the slot
    // runs; masa and the count arrive with each call.
    slots.page_pass = [p, tahun](webdriver::Session& driver, webdriver::BrowserWait& wait, const std::string& masa,
                                 int current_count) {
        return proses_halaman_saat_ini(driver, wait, masa, tahun, current_count, *p);
    };
}

void use_issued_list_paging(DownloadMissionSlots& slots) {
    slots.page_start = [](int hal, const std::string& masa) {
        services::catat_log("--- Halaman " + std::to_string(hal) + " (" + masa + ") ---", "INFO");
        config::set_progress_text("Membaca Halaman " + std::to_string(hal) + " (" + masa + ")...");
    };
    slots.no_data_text = [](const std::string& masa) { return "Data kosong/selesai untuk " + masa; };
    // contains() finds the button whatever other classes it carries, so a match alone does not
    // tell whether it is enabled.
    slots.next_button_xpath = "//button[contains(@class, 'p-paginator-next')]";
    slots.last_page_text = "Halaman terakhir.";
    slots.moving_text = "Pindah halaman...";
    slots.single_page_text = "Single page.";
    slots.scroll_next_and_wait_overlays = true;
}

void use_issued_list_row_lines(SlipDownloadProfile& profile) {
    profile.progress_text = [](const std::string& masa, int row, int total, int obtained) {
        return "Download PDF (" + masa + ") - Hal ini: ke-" + std::to_string(row) + "/" + std::to_string(total) +
               ".\nTotal sukses keseluruhan: " + std::to_string(obtained);
    };
    profile.ok_line = [](int row, int total, const std::string& msg) {
        return "[" + std::to_string(row) + "/" + std::to_string(total) + "] OK: " + msg;
    };
    profile.failure_line = [](int row, int total, const std::string& msg) {
        return "[" + std::to_string(row) + "/" + std::to_string(total) + "] Gagal: " + msg;
    };
}

void use_short_row_lines(SlipDownloadProfile& profile) {
    // The stem is ignored, so a skipped row 4 is logged as "[4] OK: File sudah ada (Skip)" without
    // its file name.
    profile.skip_text = [](const std::string&) { return std::string("File sudah ada (Skip)"); };
    profile.icon_fallback = true;
    profile.file_wait_seconds = 60;
    profile.file_timeout_text = "Timeout: File tidak muncul";
    profile.timeout_failure = [](const std::string& msg, const std::string&) { return "Gagal: " + msg; };
    profile.ok_line = [](int row, int, const std::string& msg) { return "[" + std::to_string(row) + "] OK: " + msg; };
    profile.failure_line = [](int row, int, const std::string& msg) {
        return "[" + std::to_string(row) + "] Gagal: " + msg;
    };
    profile.retry_announcement = [](int count) { return "Retry " + std::to_string(count) + " item..."; };
    profile.announce_retry_before_pause = false;
    // The page pass then logs neither the retried rows nor their outcome, which leaves the
    // announcement as the only line of the retry.
    profile.log_retried_rows = false;
}

void hand_over_to_bupot_recap(int sukses_total, const CallbackFinish& callback_finish) {
    services::catat_log("Memulai proses Auto-Rekap PDF ke Excel...", "INFO");
    telegram::kirim_telegram("✅ *DOWNLOAD SELESAI*\nBerhasil mengunduh " + std::to_string(sukses_total) +
                             " PDF Bupot.\n\nMemulai proses pemindaian (ekstraksi) ke Excel...");
    const auto& folder = config::settings().FOLDER_DOWNLOAD;
    // What the mission's clicks brought but could not name is nobody's slip.
    jalankan_rekap_pdf_bupot(folder, callback_finish, portal::unduhan_tak_tertempatkan(folder));
}

}  // namespace pellum::modules
