#pragma once
// The merge of a pre-populated download mission's Excel exports into one
// workbook "REKAP_DATA_<Unix seconds>.xlsx" in the output folder.

#include <filesystem>
#include <optional>
#include <set>

#include "xlsx/table.h"

namespace pellum::portal {

// What the output folder held when a mission began: only workbooks that
// appeared after it are the mission's exports.
struct AwalMisi {
    double waktu_mulai = 0;  // Unix seconds, with fraction
    std::set<std::filesystem::path> workbook_awal;
};

// Taken when the mission begins, on the output folder FOLDER_DOWNLOAD.
AwalMisi catat_awal_misi();

// The first sheet of one export as text, or none when it cannot be read.
std::optional<xlsx::Table> baca_satu_file(const std::filesystem::path& filepath);

// Merges the .xlsx files that appeared in the output folder after `awal` and
// were changed after its start time, reading five at a time; writes the merged
// workbook under a name no other file has, deletes the merged parts and opens
// the result. A workbook that was there at the start is never merged or
// deleted. Logs its outcome and raises nothing.
void gabungkan_hasil_download(const AwalMisi& awal);

}  // namespace pellum::portal
