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
// An upper bound on the threads: 3 files start 3 readers.
constexpr std::size_t kReaders = 5;

// Tables in the order their reads finish; unreadable files are left out.
std::vector<std::pair<fs::path, xlsx::Table>> read_all(const std::vector<fs::path>& files) {
    std::vector<std::pair<fs::path, xlsx::Table>> done;
    std::mutex done_mutex;
    // fetch_add gives each index to exactly one thread, and a thread stops at its first index past
    // the end. With 7 files and 5 threads, 0 to 6 are read and 7 to 11 end the loops.
    std::atomic<std::size_t> next{0};
    {
        std::vector<std::jthread> pool;
        for (std::size_t i = 0; i < std::min(kReaders, files.size()); ++i) {
            // The captures are references to locals declared outside this block, so they outlive
            // the threads, which the pool joins when it is destroyed.
            pool.emplace_back([&] {
                for (std::size_t k; (k = next.fetch_add(1)) < files.size();) {
                    if (auto table = baca_satu_file(files[k])) {
                        // Held for the append only; the reading itself runs outside the lock, side
                        // by side with the others.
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
            // Only a name clash leads to another try. Other write errors go to the caller, as does
            // a clash on the 1000th name.
            if (e.code() != std::errc::file_exists || n >= 1000) throw;
        }
    }
}

}  // namespace

// Catches everything because it runs on the reader threads, where an escaping exception would end
// the whole program.
std::optional<xlsx::Table> baca_satu_file(const fs::path& filepath) {
    try {
        return xlsx::read_first_sheet(filepath);
    } catch (...) {
        return std::nullopt;
    }
}

void gabungkan_hasil_download(const std::vector<fs::path>& berkas_ekspor, const std::string& yang_terlewat) {
    services::catat_log("Menggabungkan file Excel...", "MERGE");
    platform::pause_seconds(2);
    try {
        const fs::path folder = config::settings().FOLDER_DOWNLOAD;
        std::vector<fs::path> parts;
        for (const auto& file : berkas_ekspor) {
            std::error_code ec;
            if (fs::is_regular_file(file, ec)) parts.push_back(file);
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
        const auto name = merged.filename().string();
        std::vector<std::string> gaps;
        if (!yang_terlewat.empty()) gaps.push_back(yang_terlewat);
        if (read.size() < berkas_ekspor.size())
            gaps.push_back(std::to_string(berkas_ekspor.size() - read.size()) + " file ekspor hilang atau rusak, " +
                           std::to_string(read.size()) + " terbaca");
        if (gaps.empty()) {
            services::catat_log("BERHASIL! File: " + name, "SUCCESS");
        } else {
            std::string why = gaps.front();
            for (std::size_t i = 1; i < gaps.size(); ++i) why += "; " + gaps[i];
            services::catat_log("SEBAGIAN! File: " + name + " (" + why + ")", "WARN");
        }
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
