#pragma once
// The withholding-slip recap: every PDF of a folder read as a unified e-Bupot or
// other-parties slip, one workbook "REKAP_BUPOT_PDF_<Unix seconds>.xlsx" in the output folder.

#include <array>
#include <filesystem>
#include <functional>
#include <set>
#include <string_view>

#include "modules/recap_record.h"

namespace pellum::modules {

// The workbook's columns, in order.
extern const std::array<std::string_view, 21> kolom_rapi_bupot;

// The 20 fields of one withholding slip (all but NAMA_FILE_SUMBER) from its text and its
// file name (with extension); a field not found is "" or, for both amounts, 0.
RecapRecord ekstrak_data_dari_teks(std::string_view teks_pdf, std::string_view nama_file = {});

// Reads every PDF directly in `folder_path`, writes and opens the workbook, and calls
// `callback_finish` (when set) once at the end. Throws when the workbook cannot be
// written; the callback is then left to the caller.
void jalankan_rekap_pdf_bupot(const std::filesystem::path& folder_path, const std::function<void()>& callback_finish);
// The same leaving out the PDFs in `leave_out`.
void jalankan_rekap_pdf_bupot(const std::filesystem::path& folder_path, const std::function<void()>& callback_finish,
                              const std::set<std::filesystem::path>& leave_out);

}  // namespace pellum::modules
