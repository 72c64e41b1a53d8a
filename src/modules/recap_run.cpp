#include "modules/recap_run.h"

#include <chrono>
#include <exception>
#include <system_error>
#include <vector>

#include "config/progress_text.h"
#include "config/settings.h"
#include "pdf/page_text.h"
#include "pdf/poppler_state.h"
#include "platform/desktop.h"
#include "platform/seam.h"
#include "services/log.h"
#include "telegram/markdown.h"
#include "telegram/telegram.h"
#include "xlsx/workbook.h"
#include "xlsx/write_error.h"

namespace pellum::modules {
namespace {

using services::catat_log;

// Only A to Z are lowered, so the test does not depend on the locale: "a.PDF" passes, while a bare
// ".pdf" fails for its leading dot.
bool is_pdf_name(const std::string& name) {
    if (name.empty() || name[0] == '.' || name.size() < 4) return false;
    std::string ext = name.substr(name.size() - 4);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ext == ".pdf";
}

// The joined text of one PDF: each page's text followed by a line break.
std::string pdf_text(const std::filesystem::path& file) {
    std::string teks;
    for (const auto& page : pdf::read_page_texts(file)) teks.append(page).append("\n");
    return teks;
}

// A column is kept when at least one record has its key, even with an empty value. The order is
// that of kind.columns, and a record key not listed there never reaches the workbook.
std::vector<std::string_view> present_columns(const RecapKind& kind, const std::vector<RecapRecord>& records) {
    std::vector<std::string_view> columns;
    for (auto column : kind.columns)
        for (const auto& record : records)
            if (record.find(column) != record.end()) {
                columns.push_back(column);
                break;
            }
    return columns;
}

xlsx::Workbook recap_workbook(const RecapKind& kind, const std::vector<RecapRecord>& records) {
    xlsx::Workbook workbook;
    xlsx::Sheet& sheet = workbook.add_sheet("Sheet1");
    xlsx::CellStyle header;
    header.bold = true;
    header.horizontal = xlsx::HorizontalAlign::center;
    header.vertical = xlsx::VerticalAlign::top;
    header.thin_border = true;
    const auto columns = present_columns(kind, records);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const auto column = static_cast<xlsx::Column>(c);
        sheet.set_text(0, column, std::string(columns[c]));
        sheet.set_style(0, column, header);
    }
    // Row 0 holds the headers, so record r goes to row r + 1.
    for (std::size_t r = 0; r < records.size(); ++r) {
        const auto row = static_cast<xlsx::Row>(r + 1);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const auto it = records[r].find(columns[c]);
            // A key this record lacks leaves its cell unset, as an empty text does below, so the
            // columns stay aligned across records.
            if (it == records[r].end()) continue;
            const auto column = static_cast<xlsx::Column>(c);
            if (const auto* s = std::get_if<std::string>(&it->second)) {
                if (!s->empty()) sheet.set_text(row, column, *s);
            } else if (const auto* i = std::get_if<std::int64_t>(&it->second)) {
                // Cells take a double, which holds whole numbers exactly up to 2^53.
                sheet.set_number(row, column, static_cast<double>(*i));
            } else {
                sheet.set_number(row, column, std::get<double>(it->second));
            }
        }
    }
    return workbook;
}

// Saves under prefix + Unix seconds + ".xlsx"; a name already taken (a run within the
// same second) moves on to the next second rather than replacing that workbook.
std::string save_workbook(const RecapKind& kind, const xlsx::Workbook& workbook, const std::filesystem::path& folder) {
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
    for (int attempt = 0;; ++attempt, ++seconds) {
        const std::string name = std::string(kind.workbook_prefix) + std::to_string(seconds) + ".xlsx";
        try {
            // Existing::keep makes a taken name surface as file_exists instead of overwriting. The
            // handler below then retries with the next second, for at most 101 names in all; any
            // other write error ends the run at once.
            workbook.save(folder / name, xlsx::Existing::keep);
            // A save that reports no error still has to leave a file behind, since its name is
            // about to be announced and opened.
            if (!std::filesystem::exists(folder / name))
                throw std::runtime_error("Gagal menyimpan " + name + ": file tidak ada setelah disimpan");
            return name;
        } catch (const xlsx::WriteError& e) {
            if (e.code() == std::errc::file_exists && attempt < 100) continue;
            throw std::runtime_error("Gagal menyimpan " + name + ": " + e.what());
        }
    }
}

void open_quietly(const std::filesystem::path& file) {
    try {
        platform::use<platform::Desktop>().open_path(file.string());
    } catch (...) {
        // a missing .xlsx program does not spoil a finished recap
    }
}

// Calling an empty std::function would throw, so a caller without a callback is handled here.
void finish(const std::function<void()>& callback_finish) {
    if (callback_finish) callback_finish();
}

}  // namespace

std::vector<std::filesystem::path> list_recap_pdfs(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> pdfs;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec), end;
    // Errors go to ec instead of being thrown: a folder that cannot be opened gives an empty list,
    // and a failure midway ends the list with the names gathered so far.
    for (; !ec && it != end; it.increment(ec))
        if (is_pdf_name(it->path().filename().string())) pdfs.push_back(it->path());
    return pdfs;
}

std::string telegram_start_text(const RecapKind& kind, std::size_t total_file) {
    return "🚀 *MISI DIMULAI*\nMembaca " + std::to_string(total_file) + " file PDF " + std::string(kind.slips_read) +
           "...";
}

// idx counts from 0 and is shown from 1: idx 0 of 12 files reads "1/12".
std::string progress_text_for(const RecapKind& kind, std::size_t idx, std::size_t total_file,
                              std::string_view nama_file) {
    return std::string(kind.scanning) + std::to_string(idx + 1) + "/" + std::to_string(total_file) +
           "\nFile: " + std::string(nama_file);
}

std::string telegram_done_text(const RecapKind& kind, std::size_t sukses, std::size_t gagal,
                               std::string_view nama_output) {
    // The workbook name is escaped because its prefix may hold underscores, as in
    // "REKAP_1721_A1_", which Telegram Markdown would take for formatting.
    return "✅ *MISI SELESAI*\n" + std::string(kind.done_heading) + "\n\nSukses: " + std::to_string(sukses) +
           " file\nGagal: " + std::to_string(gagal) + " file\nFile tersimpan: " +
           telegram::escape_markdown(nama_output);
}

void run_recap(const RecapKind& kind, const std::filesystem::path& folder_path,
               const std::function<void()>& callback_finish, const std::set<std::filesystem::path>& leave_out) {
    catat_log(kind.start_line, "INIT");

    std::error_code ec;
    if (folder_path.empty() || !std::filesystem::exists(folder_path, ec)) {
        catat_log("Folder tidak valid!", "ERROR");
        return finish(callback_finish);
    }

    std::vector<std::filesystem::path> pdfs;
    for (auto& pdf : list_recap_pdfs(folder_path)) {
        if (!leave_out.count(pdf)) {
            pdfs.push_back(std::move(pdf));
            continue;
        }
        catat_log("Dilewati, tidak dipastikan milik baris mana pun: " + pdf.filename().string(), "WARN");
    }
    const std::size_t total_file = pdfs.size();
    if (total_file == 0) {
        catat_log("Tidak ada file PDF di folder tersebut.", "WARN");
        telegram::kirim_telegram("⚠️ Rekap Gagal: Tidak ada file PDF di folder yang dipilih.");
        return finish(callback_finish);
    }

    telegram::kirim_telegram(telegram_start_text(kind, total_file));

    const pdf::PopplerState poppler_held_for_the_run;
    std::vector<RecapRecord> hasil_rekap;
    std::size_t sukses = 0, gagal = 0;
    for (std::size_t idx = 0; idx < total_file; ++idx) {
        const std::string nama_file = pdfs[idx].filename().string();
        config::set_progress_text(progress_text_for(kind, idx, total_file, nama_file));
        catat_log("Scan [" + std::to_string(idx + 1) + "/" + std::to_string(total_file) + "]: " + nama_file, "PROC");
        try {
            RecapRecord record = kind.extract(pdf_text(pdfs[idx]), nama_file);
            if (kind.run_sets_file_name) record["NAMA_FILE_SUMBER"] = nama_file;
            hasil_rekap.push_back(std::move(record));
            ++sukses;
        } catch (const std::exception& e) {
            catat_log("Gagal membaca " + nama_file + ": " + e.what(), "ERR");
            ++gagal;
        } catch (...) {
            catat_log("Gagal membaca " + nama_file + ": kesalahan yang tidak dikenal", "ERR");
            ++gagal;
        }
    }

    if (!hasil_rekap.empty()) {
        catat_log("Menyusun tabel rekap dan menyimpan ke Excel...", "EXEC");
        const auto& folder_download = config::settings().FOLDER_DOWNLOAD;
        const std::string nama_output = save_workbook(kind, recap_workbook(kind, hasil_rekap), folder_download);
        catat_log("BERHASIL! Disimpan ke: " + nama_output, "DONE");
        telegram::kirim_telegram(telegram_done_text(kind, sukses, gagal, nama_output));
        open_quietly(folder_download / nama_output);
    } else {
        catat_log("Tidak ada data yang berhasil diekstrak.", "WARN");
    }

    config::set_progress_text(std::string(kind.final_progress));
    finish(callback_finish);
}

}  // namespace pellum::modules
