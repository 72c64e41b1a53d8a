/*
 * Fills in one CreditPage for invoices and one for other documents, then hands it to
 * run_credit_mission, which does the work on the portal. The builders only supply data and
 * callbacks; no browser is touched until the frame calls enter_filters or edit_button. Fields a
 * builder leaves unset keep their defaults and switch the matching step off, so an omission here
 * is a choice of behaviour too.
 */
#include "modules/credit_process.h"

#include "config/settings.h"
#include "modules/credit_filters.h"
#include "modules/credit_mission_frame.h"
#include "modules/credit_number.h"

namespace pellum::modules::credit_process {
namespace {

using portal::BrowserSession;
using portal::By;

// The order of the list is a ranking: a later xpath is looked up only when all earlier ones
// matched nothing, and of several matches the first is taken.
std::optional<portal::Element> first_found(BrowserSession& driver, const std::vector<std::string>& xpaths) {
    for (const auto& xpath : xpaths) {
        auto found = driver.find_all(By::xpath(xpath));
        if (!found.empty()) return found.front();
    }
    return std::nullopt;
}

CreditPage invoice_page() {
    CreditPage p;
    p.url = config::settings().URL_INPUT_TAX;
    p.missing_file = "File Faktur belum dipilih!";
    p.read_failure_prefix = "Gagal baca file excel: ";
    p.telegram_start = "🚀 *MISI DIMULAI*\nProses Bulk Kredit Faktur Pajak Masukan.\nTotal Data: ";
    p.progress = [](int n, int total, const std::string& nofa) {
        return "Sedang memproses Faktur Pajak ke " + std::to_string(n) + " dari " + std::to_string(total) +
               "\nNomor Faktur: " + nofa;
    };
    p.list_address_mark = "faktur-pajak";
    p.enter_filters = enter_invoice_filters;
    p.not_found_text = "Data not found.";
    p.edit_button = [](BrowserSession& driver, const std::string& nofa) {
        // Starts with // so that it can be appended to a row's xpath and search inside that row.
        // The icon class may sit on the button itself or on a span within it.
        const std::string button = "//button[contains(@class, 'pi-pencil') or .//span[contains(@class, 'pi-pencil')]]";
        // The first-row fallback may open another record, so the detail form's number has to be
        // checked before anything is credited. A number without a key matches no row and goes
        // straight to this fallback.
        return first_found(driver, {xpath_row_with_number(nofa) + button, "//tbody/tr[1]" + button});
    };
    p.detail_field_xpath = "//*[@id='TaxInvoiceNumber']";
    p.detail_retry_text = "Gagal load detail (Timeout). Retry...";
    // Being set, this makes three failed attempts a row failure; the document page leaves it empty
    // and moves on with a RETRY line.
    p.detail_failure_text = "Gagal masuk detail";
    p.label_masa_xpath = "//label[contains(., 'Masa Pajak Dikreditkan')or contains(., 'Period Credit/Uncredit')]";
    p.label_tahun_xpath = "//label[contains(., 'Tahun Pajak Dikreditkan')or contains(., 'Year Credit/uncredit')]";
    p.mission = "Proses Bulk Kredit Faktur Pajak";
    p.done_line = "MISSION COMPLETE: Semua Data Faktur Selesai.";
    p.done_progress = "Misi Faktur Pajak Selesai.";
    p.done_telegram_prefix = "✅ *MISI SELESAI*\nProses Bulk Kredit Faktur Pajak telah rampung! (";
    p.error_telegram_prefix = "❌ *SISTEM ERROR*\nMisi Faktur Pajak terhenti karena:\n";
    return p;
}

CreditPage document_page() {
    CreditPage p;
    p.url = config::settings().URL_SPECIAL_INPUT_TAX;
    p.missing_file = "File Dokumen belum dipilih!";
    p.read_failure_prefix = "Gagal baca file: ";
    p.telegram_start = "🚀 *MISI DIMULAI*\nProses Bulk Kredit Dokumen Lain.\nTotal Data: ";
    p.progress = [](int n, int total, const std::string& nodok) {
        return "Sedang memproses Dokumen Lain ke " + std::to_string(n) + " dari " + std::to_string(total) +
               "\nNomor Dokumen: " + nodok;
    };
    p.enter_filters = enter_document_filters;
    p.not_found_text = "Data Not Found";
    p.pause_when_rows_shown = true;
    p.edit_button = [](BrowserSession& driver, const std::string& nodok) {
        // Both lookups in the document's own row come before the first row. The second takes the
        // bare icon when no button encloses it.
        return first_found(driver, {xpath_row_with_number(nodok) + "//button[.//span[contains(@class, 'pi-pencil')]]",
                                    xpath_row_with_number(nodok) + "//span[contains(@class, 'pi-pencil')]",
                                    "//tbody/tr[1]//button[.//span[contains(@class, 'pi-pencil')]]"});
    };
    p.waits_without_edit_button = true;
    p.detail_field_xpath = "//*[@id='DocumentNumber']";
    // The label is compared whole because the crediting label below also contains "Masa Pajak";
    // with contains() the target period could be read as the record's own.
    p.detail_period_xpath = "//label[normalize-space(.)='Masa Pajak' or normalize-space(.)='Tax Period']/following::input[1]";
    p.detail_retry_text = "Gagal load detail Dokumen (Timeout/Blank). Retry...";
    p.label_masa_xpath =
        "//label[contains(., 'Masa Pajak Dikreditkan/Tidak Dikreditkan') or contains(., 'Period Credit/Uncredit')]";
    p.label_tahun_xpath = "//label[contains(., 'Tahun Pengkreditan') or contains(., 'Year Credit/uncredit')]";
    p.mission = "Proses Bulk Kredit Dokumen Lain";
    p.done_line = "MISSION COMPLETE: Semua Dokumen Lain Selesai.";
    p.done_progress = "Misi Dokumen Lain Selesai.";
    p.done_telegram_prefix = "✅ *MISI SELESAI*\nProses Bulk Kredit Dokumen Lain telah rampung! (";
    p.error_telegram_prefix = "❌ *SISTEM ERROR*\nMisi Dokumen Lain terhenti karena:\n";
    return p;
}

}  // namespace

void jalankan_faktur_pajak_credit(const std::string& file_path, const CallbackFinish& callback_finish) {
    // The page is built anew for each run, so its address comes from the settings as they stand at
    // the start.
    run_credit_mission(invoice_page(), file_path, callback_finish);
}

void jalankan_dokumen_lain_credit(const std::string& file_path, const CallbackFinish& callback_finish) {
    run_credit_mission(document_page(), file_path, callback_finish);
}

}  // namespace pellum::modules::credit_process
