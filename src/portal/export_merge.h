#pragma once
// The merge of a pre-populated download mission's Excel exports into one
// workbook "REKAP_DATA_<Unix seconds>.xlsx" in the output folder.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "xlsx/table.h"

namespace pellum::portal {

// The first sheet of one export as text, or none when it cannot be read.
std::optional<xlsx::Table> baca_satu_file(const std::filesystem::path& filepath);

// Merges `berkas_ekspor`, the workbooks this mission's export clicks produced,
// reading five at a time; writes the merged workbook under a name no other file
// has, deletes the merged parts and opens the result. No other file is read,
// moved or deleted. `yang_terlewat` says what the run missed (exports, months,
// pages), empty when it missed nothing. "BERHASIL" only when it is empty and
// every part was read; otherwise the line says the workbook is partial and why.
// Raises nothing.
void gabungkan_hasil_download(const std::vector<std::filesystem::path>& berkas_ekspor,
                              const std::string& yang_terlewat);

}  // namespace pellum::portal
