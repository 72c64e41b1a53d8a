#pragma once
// What the credit preview shows, apart from its widgets: the counts of rows to
// credit and to un-credit, and each row's cells made safe to show.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pellum::dialogs {

// One row of a credit workbook: its index in the table (from 0) and its cells by
// column name; an empty cell is none, a column the table lacks is simply absent.
struct CreditRow {
    long long index = 0;
    std::map<std::string, std::optional<std::string>> cells;
};

struct CreditCounts {
    std::size_t total = 0;
    std::size_t dikreditkan = 0;
    std::size_t tidak_dikreditkan = 0;
    friend bool operator==(const CreditCounts&, const CreditCounts&) = default;
};

// A row un-credits when its raw Aksi holds "tidak" in any letter case; every
// other row credits, an empty Aksi and a missing column included.
CreditCounts hitung_kredit(const std::vector<CreditRow>& rows);

// "File: <nama_file>  |  Total: 3 Baris  |  Dikreditkan: 2  |  Tidak Dikreditkan: 1"
std::string baris_statistik(const std::string& nama_file, const CreditCounts& counts);

// The headings of the preview table, left to right.
inline constexpr std::array<const char*, 7> kPreviewHeadings{
    "No", "Nomor Faktur", "Masa Asal", "Tahun Asal", "Masa Tujuan", "Tahun Tujuan", "Aksi",
};

// The table line of `row`: its index + 1, then NomorFaktur, MasaAsal, TahunAsal,
// MasaTujuan, TahunTujuan and Aksi, each cleaned by bersihkan_sel_excel.
std::array<std::string, 7> baris_preview(const CreditRow& row);

}  // namespace pellum::dialogs
