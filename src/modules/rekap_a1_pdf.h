#pragma once
// The form 1721-A1 recap: every PDF of a folder read as a 1721-A1 slip, one
// recap workbook "REKAP_1721_A1_<Unix seconds>.xlsx" in the output folder.

#include <array>
#include <filesystem>
#include <functional>
#include <set>
#include <string_view>

#include "modules/recap_record.h"

namespace pellum::modules {

// The workbook's columns, in order.
extern const std::array<std::string_view, 34> kolom_rapi_a1;

// The fields of one 1721-A1 slip from its text and its file name (with extension):
// period, number and recipient first from the name, everything else from the text.
// Every one of its 35 keys is always set; a field not found is "" or 0.
RecapRecord ekstrak_data_a1(std::string_view teks_pdf, std::string_view nama_file = {});

// Reads every PDF directly in `folder_path`, writes and opens the workbook, and calls
// `callback_finish` (when set) once at the end. Throws when the workbook cannot be
// written; the callback is then left to the caller.
void jalankan_rekap_pdf_a1(const std::filesystem::path& folder_path, const std::function<void()>& callback_finish);
// The same leaving out the PDFs in `leave_out`.
void jalankan_rekap_pdf_a1(const std::filesystem::path& folder_path, const std::function<void()>& callback_finish,
                           const std::set<std::filesystem::path>& leave_out);

}  // namespace pellum::modules
