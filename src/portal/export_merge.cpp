#include "portal/export_merge.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "config/settings.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/seam.h"
#include "portal/table_stack.h"
#include "services/log.h"
#include "xlsx/table_writer.h"
#include "xlsx/workbook_reader.h"
#include "xlsx/write_error.h"

namespace pellum::portal {

namespace {

namespace fs = std::filesystem;
constexpr std::size_t kReaders = 5;

bool is_workbook_name(const std::string& name) {
    if (name.size() < 5) return false;
    std::string end = name.substr(name.size() - 5);
    for (char& c : end) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return end == ".xlsx";
}

std::vector<fs::path> workbooks_in(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file() && is_workbook_name(entry.path().filename().string())) found.push_back(entry.path());
    }
    return found;
}

double unix_seconds(std::chrono::system_clock::time_point t) {
    return std::chrono::duration<double>(t.time_since_epoch()).count();
}

// None when the file is gone or cannot be examined.
std::optional<double> modified_unix_seconds(const fs::path& file) {
    std::error_code ec;
    const auto written = fs::last_write_time(file, ec);
    if (ec) return std::nullopt;
    const auto changed = std::chrono::file_clock::to_sys(written);
    return unix_seconds(std::chrono::time_point_cast<std::chrono::system_clock::duration>(changed));
}

// Tables in the order their reads finish; unreadable files are left out.
std::vector<std::pair<fs::path, xlsx::Table>> read_all(const std::vector<fs::path>& files) {
    std::vector<std::pair<fs::path, xlsx::Table>> done;
    std::mutex done_mutex;
    std::atomic<std::size_t> next{0};
    {
        std::vector<std::jthread> pool;
        for (std::size_t i = 0; i < std::min(kReaders, files.size()); ++i) {
            pool.emplace_back([&] {
                for (std::size_t k; (k = next.fetch_add(1)) < files.size();) {
                    if (auto table = baca_satu_file(files[k])) {
                        std::lock_guard lock(done_mutex);
                        done.emplace_back(files[k], std::move(*table));
                    }
                }
            });
        }
    }  // the pool is left only when every read has finished
    return done;
}

// "REKAP_DATA_<seconds>.xlsx", or with "_2", "_3", ... when a merge of the same
// second already wrote that name: an existing file is never replaced.
fs::path write_merged(const xlsx::Table& merged, const fs::path& folder) {
    using namespace std::chrono;
    const std::string stem =
        "REKAP_DATA_" + std::to_string(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
    for (int n = 1;; ++n) {
        const fs::path target = folder / (stem + (n == 1 ? "" : "_" + std::to_string(n)) + ".xlsx");
        try {
            xlsx::write_table(merged, target, xlsx::Existing::keep);
            return target;
        } catch (const xlsx::WriteError& e) {
            if (e.code() != std::errc::file_exists || n >= 1000) throw;
        }
    }
}

}  // namespace

AwalMisi catat_awal_misi() {
    AwalMisi awal;
    awal.waktu_mulai = unix_seconds(std::chrono::system_clock::now());
    std::error_code ec;
    const fs::path folder = config::settings().FOLDER_DOWNLOAD;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (is_workbook_name(it->path().filename().string())) awal.workbook_awal.insert(it->path());
    }
    return awal;
}

std::optional<xlsx::Table> baca_satu_file(const fs::path& filepath) {
    try {
        return xlsx::read_first_sheet(filepath);
    } catch (...) {
        return std::nullopt;
    }
}

void gabungkan_hasil_download(const AwalMisi& awal) {
    services::catat_log("Menggabungkan file Excel...", "MERGE");
    platform::pause_seconds(2);
    try {
        const fs::path folder = config::settings().FOLDER_DOWNLOAD;
        std::vector<fs::path> parts;
        for (const auto& file : workbooks_in(folder)) {
            const auto modified = modified_unix_seconds(file);
            if (awal.workbook_awal.count(file) == 0 && modified && *modified > awal.waktu_mulai) {
                parts.push_back(file);
            }
        }
        if (parts.empty()) {
            services::catat_log("Tidak ada file baru.", "WARN");
            return;
        }
        const auto read = read_all(parts);
        if (read.empty()) {
            services::catat_log("Gagal menggabungkan.", "ERR");
            return;
        }
        std::vector<xlsx::Table> tables;
        for (const auto& [file, table] : read) tables.push_back(table);
        const fs::path merged = write_merged(tumpuk_tabel(tables), folder);
        services::catat_log("BERHASIL! File: " + merged.filename().string(), "SUCCESS");
        for (const auto& [file, table] : read) {
            std::error_code ignored;
            fs::remove(file, ignored);
        }
        platform::use<platform::Desktop>().open_path(merged.string());
    } catch (const std::exception& e) {
        services::catat_log(std::string("Error Merge: ") + e.what(), "ERR");
    }
}

}  // namespace pellum::portal
