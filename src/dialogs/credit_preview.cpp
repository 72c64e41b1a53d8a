/*
 * Turns credit rows into the texts of the preview: the counts, the statistics line and the table
 * lines. Counting looks at the raw Aksi cell, while baris_preview passes its cells through
 * bersihkan_sel_excel, so cleaning a cell for display cannot change the counts.
 */
#include "dialogs/credit_preview.h"

#include <algorithm>
#include <cctype>

#include "dialogs/excel_cell.h"

namespace pellum::dialogs {
namespace {

// Same order as kPreviewHeadings after "No"; changing one without the other would put cells under
// the wrong heading.
constexpr std::array<const char*, 6> kColumns{"NomorFaktur", "MasaAsal", "TahunAsal", "MasaTujuan", "TahunTujuan", "Aksi"};

std::optional<std::string> cell(const CreditRow& row, const std::string& column) {
    const auto found = row.cells.find(column);
    return found == row.cells.end() ? std::nullopt : found->second;
}

// A substring test on the lowered text: "Tidak Dikreditkan" matches, "Kreditkan" does not. The
// unsigned char parameter matters because std::tolower is undefined for negative values other than
// EOF.
bool uncredits(const CreditRow& row) {
    std::string aksi = cell(row, "Aksi").value_or("");
    std::transform(aksi.begin(), aksi.end(), aksi.begin(), [](unsigned char c) { return std::tolower(c); });
    return aksi.find("tidak") != std::string::npos;
}

}  // namespace

CreditCounts hitung_kredit(const std::vector<CreditRow>& rows) {
    CreditCounts counts;
    counts.total = rows.size();
    counts.dikreditkan = static_cast<std::size_t>(std::count_if(rows.begin(), rows.end(), [](const CreditRow& r) { return !uncredits(r); }));
    counts.tidak_dikreditkan = counts.total - counts.dikreditkan;
    return counts;
}

std::string baris_statistik(const std::string& nama_file, const CreditCounts& counts) {
    return "File: " + nama_file + "  |  Total: " + std::to_string(counts.total) +
           " Baris  |  Dikreditkan: " + std::to_string(counts.dikreditkan) +
           "  |  Tidak Dikreditkan: " + std::to_string(counts.tidak_dikreditkan);
}

std::array<std::string, 7> baris_preview(const CreditRow& row) {
    std::array<std::string, 7> line;
    line[0] = std::to_string(row.index + 1);
    // Slot 0 holds the row number, so column i lands in slot i + 1: "Aksi", at 5, fills slot 6.
    for (std::size_t i = 0; i < kColumns.size(); ++i) line[i + 1] = bersihkan_sel_excel(cell(row, kColumns[i]));
    return line;
}

}  // namespace pellum::dialogs
