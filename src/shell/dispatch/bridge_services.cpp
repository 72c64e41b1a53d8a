#include "shell/dispatch/bridge_services.h"

#include <cctype>
#include <filesystem>
#include <string_view>

#include "config/settings.h"
#include "net/resilient_request.h"
#include "platform/desktop.h"
#include "platform/seam.h"
#include "services/credit_templates.h"
#include "services/log.h"
#include "services/white_space.h"
#include "settings/user_settings.h"
#include "shell/common/asset_path.h"
#include "shell/common/shell_constants.h"
#include "shell/dispatch/credit_workbook_preview.h"
#include "shell/dispatch/support_chat_link.h"
#include "shell/dispatch/telegram_failure_text.h"
#include "telegram/telegram_api.h"
#include "xlsx/workbook_reader.h"

namespace pellum::shell {
namespace {

constexpr std::string_view kExcelFilter = "Excel Files (*.xlsx)";
constexpr std::string_view kAllFilesFilter = "All files (*.*)";
constexpr std::string_view kGuideFile = "BUKU PANDUAN PENGGUNA.pdf";

// A field the page left out and one holding only white space both become an empty string, so
// callers need a single test for emptiness.
std::string trimmed(const std::optional<std::string>& value) {
    return value ? std::string(services::trim_white_space(*value)) : std::string();
}

// A sidebar or header operation that failed: logged, and answered for the page's alert.
Json failure_answer(const std::string& message) {
    services::catat_log(message, "ERR");
    return Json{{"success", false}, {"message", message}};
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (const auto& part : parts) {
        if (!out.empty()) out += separator;
        out += part;
    }
    return out;
}

// Compares the last five characters without regard to letter case: for "a.XLSX", six characters
// long, the comparison starts at index 1. A shorter path is turned away first, because the
// unsigned subtraction would wrap around.
bool ends_with_xlsx(const std::string& path) {
    constexpr std::string_view kExtension = ".xlsx";
    if (path.size() < kExtension.size()) return false;
    // The cast matters for non-ASCII bytes: where char is signed they are negative, and tolower is
    // undefined for such values.
    for (std::size_t i = 0; i < kExtension.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(path[path.size() - kExtension.size() + i])) != kExtension[i])
            return false;
    return true;
}

}  // namespace

std::string BridgeServices::toggle_theme() {
    // Any stored value other than "Dark" leads to "Dark", so an unexpected one is replaced at the
    // next toggle.
    const std::string next = settings::baca_config_tema("Dark") == "Dark" ? "Light" : "Dark";
    try {
        settings::simpan_config_tema(next);
    } catch (const std::exception&) {
        // Not stored: the page still shows the theme chosen, as when the write fails.
    }
    return next;
}

Json BridgeServices::pick_excel_file(const std::string& kind) {
    const auto window = bridge_._window.get();
    if (!window) return Json{{"success", false}};
    const auto chosen = window->open_file_dialog({std::string(kExcelFilter), std::string(kAllFilesFilter)});
    // A cancelled dialog answers without an error text, which tells it apart from a workbook that
    // was refused.
    if (chosen.empty() || chosen.front().empty())
        return Json{{"success", false}, {"state", dispatch_.get_dashboard_state()}};

    const std::string& path = chosen.front();
    std::vector<std::string> missing;
    try {
        // The header is checked before anything is stored, so an unreadable file or one without a
        // required column leaves the earlier choice in place.
        missing = missing_required_columns(xlsx::read_first_sheet(path).columns);
    } catch (const std::exception& e) {
        return Json{{"success", false},
                    {"error", std::string("Gagal membaca file Excel:\n") + e.what()},
                    {"state", dispatch_.get_dashboard_state()}};
    }
    if (!missing.empty())
        return Json{{"success", false},
                    {"error", "Kolom wajib tidak ditemukan di file Excel:\n" + joined(missing, ", ")},
                    {"state", dispatch_.get_dashboard_state()}};

    const auto file_name = std::filesystem::path(path).filename().string();
    // Every kind other than "faktur" is taken as the other-documents workbook; there is no refusal
    // for an unknown kind.
    if (kind == "faktur") {
        bridge_.file_faktur.set(path);
        services::catat_log("Berkas Faktur Masukan dipilih: " + file_name, "INFO");
    } else {
        bridge_.file_dok.set(path);
        services::catat_log("Berkas Dokumen Lain dipilih: " + file_name, "INFO");
    }
    // The state is built after the path is stored, so it already shows the new file name.
    return Json{{"success", true}, {"state", dispatch_.get_dashboard_state()}};
}

Json BridgeServices::download_template(const std::string& kind) {
    const auto window = bridge_._window.get();
    if (!window) return Json{{"success", false}};
    const bool is_faktur = kind == "faktur";
    const auto answer = window->save_file_dialog(
        is_faktur ? "Template_Kredit_Faktur_Pellum.xlsx" : "Template_Kredit_DokLain_Pellum.xlsx",
        {std::string(kExcelFilter)});
    if (!answer || answer->empty()) return Json{{"success", false}};

    std::string save_path = *answer;
    if (!ends_with_xlsx(save_path)) save_path += ".xlsx";
    try {
        if (is_faktur)
            services::generate_template_excel_faktur(save_path);
        else
            services::generate_template_excel_doklain(save_path);
        services::catat_log("Template Excel berhasil dibuat: " + save_path, "SUCCESS");
        return Json{{"success", true}, {"message", "Template Excel berhasil disimpan ke:\n" + save_path}};
    } catch (const std::exception& e) {
        return failure_answer(std::string("Gagal menyimpan template Excel:\n") + e.what());
    }
}

Json BridgeServices::open_output_folder() {
    const auto folder = config::settings().FOLDER_DOWNLOAD;
    try {
        std::filesystem::create_directories(folder);
    } catch (const std::exception& e) {
        return failure_answer(e.what());
    }
    if (!platform::use<platform::Desktop>().open_path(folder.string()))
        return failure_answer("Folder hasil tidak dapat dibuka: " + folder.string());
    return Json{{"success", true}};
}

Json BridgeServices::open_whatsapp() {
    const auto& s = config::settings();
    const std::string text =
        s.WA_PESAN_DEFAULT.empty() ? "Halo Admin, butuh bantuan " + std::string(APP_NAME) + "." : s.WA_PESAN_DEFAULT;
    const auto link = support_chat_link(s.SUPPORT_CHAT_URL, s.WA_ADMIN, text);
    if (!platform::use<platform::Desktop>().open_path(link))
        return failure_answer("Chat CS WhatsApp tidak dapat dibuka: " + link);
    return Json{{"success", true}};
}

Json BridgeServices::open_pdf_guide() {
    const auto pdf_path = get_asset_path(kGuideFile);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(pdf_path, ec))
        return failure_answer("File 'BUKU PANDUAN PENGGUNA.pdf' tidak ditemukan di direktori aplikasi.");
    if (!platform::use<platform::Desktop>().open_path(pdf_path.string()))
        return failure_answer("Gagal membuka PDF: tidak ada aplikasi yang dapat membuka " + pdf_path.string());
    return Json{{"success", true}};
}

Json BridgeServices::get_telegram_settings() {
    const auto stored = settings::baca_config_telegram();
    return Json{{"token", stored.token}, {"chat_id", stored.chat_id}};
}

Json BridgeServices::test_telegram(const std::optional<std::string>& token, const std::optional<std::string>& chat_id) {
    // The test uses the values handed in, not the stored ones, so a user can try a token before
    // saving it.
    const auto tok = trimmed(token);
    const auto cid = trimmed(chat_id);
    if (tok.empty() || cid.empty())
        return Json{{"success", false}, {"message", "Mohon isi Bot Token dan Chat ID terlebih dahulu."}};
    try {
        const Json body{{"chat_id", cid},
                        {"text", "🔔 Test Notifikasi dari " + std::string(APP_NAME) + " (Web-Desktop) Berhasil!"}};
        const auto response =
            net::resilient_request("POST", telegram::bot_method_url(tok, "sendMessage"), {}, body, net::Timeout(8, 12));
        if (response.status_code == 200)
            return Json{{"success", true}, {"message", "✅ Pesan uji coba berhasil terkirim ke Telegram!"}};
        return Json{{"success", false},
                    {"message", "API Telegram menolak: HTTP " + std::to_string(response.status_code)}};
    } catch (const std::exception& e) {
        // The request address is built from the token and an error text may quote it, so the token
        // goes along to be masked.
        return Json{{"success", false}, {"message", "Gagal menghubungi Telegram: " + telegram_failure_text(e, tok)}};
    }
}

Json BridgeServices::save_telegram(const std::optional<std::string>& token, const std::optional<std::string>& chat_id) {
    // Stays false both when the store reports failure and when it throws. One check then covers
    // both cases and returns before the running listener is touched.
    bool saved = false;
    try {
        saved = settings::simpan_config_telegram(trimmed(token), trimmed(chat_id));
    } catch (const std::exception&) {
    }
    if (!saved) return Json{{"success", false}, {"message", "Gagal menyimpan file konfigurasi."}};
    services::catat_log("Pengaturan Telegram diperbarui (Terenkripsi DPAPI).", "SECURE");

    // The bridge holds the listener, so a shared pointer in this callback would form a cycle that
    // keeps both alive. Once the bridge is gone the lock fails and the order is ignored.
    auto next = std::make_shared<telegram::TelegramRemote>([weak = bridge_.weak_from_this()] {
        if (weak.lock()) force_shutdown();
    });
    // The old listener is switched off before the new one starts; the pointer is null when there
    // was none.
    if (const auto previous = bridge_.telegram_remote.exchange(next)) previous->set_active(false);
    next->start();
    return Json{{"success", true}};
}

}  // namespace pellum::shell
