#pragma once
// One recap run, shared by both recaps: read every PDF of a folder, turn each into a
// record, write all records into one new workbook in the output folder and open it.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "modules/recap_record.h"

namespace pellum::modules {

struct RecapKind {
    std::string_view start_line;      // logged at INIT when the run begins
    std::string_view slips_read;      // what the Telegram start text says is being read
    std::string_view scanning;        // start of the per-file progress text
    std::string_view done_heading;    // second line of the Telegram done text
    std::string_view final_progress;  // progress text when the run has ended
    std::string_view workbook_prefix;
    std::span<const std::string_view> columns;
    RecapRecord (*extract)(std::string_view teks_pdf, std::string_view nama_file);
    bool run_sets_file_name;  // NAMA_FILE_SUMBER set by the run, not by the extraction
};

// Calls `callback_finish` (when set) once on every normal end. Throws, without calling
// it, when the workbook cannot be written. The PDFs in `leave_out` are not read.
void run_recap(const RecapKind& kind, const std::filesystem::path& folder_path,
               const std::function<void()>& callback_finish, const std::set<std::filesystem::path>& leave_out = {});

// The PDFs directly in `folder`: names ending in ".pdf" in any case, not beginning with
// a dot, in the order the folder lists them; folders so named included (they fail to read).
std::vector<std::filesystem::path> list_recap_pdfs(const std::filesystem::path& folder);

std::string telegram_start_text(const RecapKind& kind, std::size_t total_file);
std::string progress_text_for(const RecapKind& kind, std::size_t idx, std::size_t total_file,
                              std::string_view nama_file);
std::string telegram_done_text(const RecapKind& kind, std::size_t sukses, std::size_t gagal,
                               std::string_view nama_output);

}  // namespace pellum::modules
