#include "portal/export_capture.h"

#include <chrono>
#include <string>
#include <system_error>
#include <utility>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/seam.h"
#include "portal/downloaded_files.h"
#include "services/log.h"

namespace pellum::portal {

namespace {

namespace fs = std::filesystem;

// `lower_tail` must be lower case already, since only `s` is folded, and only its ASCII letters:
// "A.XLSX" matches ".xlsx".
bool ends_with_any_case(const std::string& s, std::string_view lower_tail) {
    if (s.size() < lower_tail.size()) return false;
    for (std::size_t i = 0; i < lower_tail.size(); ++i) {
        char c = s[s.size() - lower_tail.size() + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lower_tail[i]) return false;
    }
    return true;
}

bool is_partial(const fs::path& entry) {
    const auto name = entry.filename().string();
    return ends_with_any_case(name, ".crdownload") || ends_with_any_case(name, ".tmp");
}

bool is_workbook(const fs::path& entry) { return ends_with_any_case(entry.filename().string(), ".xlsx"); }

// A failed file_size returns the largest uintmax_t, which passes `> 0`; the `!ec` at the end turns
// that into false.
bool has_content(const fs::path& entry) {
    std::error_code ec;
    return fs::is_regular_file(entry, ec) && fs::file_size(entry, ec) > 0 && !ec;
}

// A folder inside `folder` made for this mission alone.
fs::path make_own_folder(const fs::path& folder) {
    using namespace std::chrono;
    const auto stamp = std::to_string(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
    for (int n = 1;; ++n) {
        const fs::path candidate = folder / (".unduhan-ekspor-" + stamp + (n == 1 ? "" : "-" + std::to_string(n)));
        std::error_code ec;
        if (fs::create_directories(candidate, ec)) return candidate;
        if (n >= 1000) throw fs::filesystem_error("Folder unduhan ekspor tidak bisa dibuat", candidate, ec);
    }
}

// `file` moved into `folder` under its own name, or "name (n).ext" when that is
// taken; an existing file is never replaced. Where the move fails, `file` itself.
fs::path move_out(const fs::path& file, const fs::path& folder) {
    const auto stem = file.stem().string();
    const auto extension = file.extension().string();
    for (int n = 1; n <= 1000; ++n) {
        const fs::path target = folder / (n == 1 ? file.filename().string()
                                                 : stem + " (" + std::to_string(n) + ")" + extension);
        const std::error_code ec = platform::rename_no_replace(file, target);
        if (!ec) return target;
        if (ec != std::errc::file_exists) break;
    }
    return file;
}

}  // namespace

EksporMisi::EksporMisi(fs::path folder, Arahkan arahkan)
    : folder_(std::move(folder)), staging_(make_own_folder(folder_)), arahkan_(std::move(arahkan)) {
    for (const auto& entry : ambil_snapshot_folder(folder_)) {
        if (is_workbook(entry)) known_.insert(entry);
    }
}

EksporMisi::~EksporMisi() {
    std::error_code ec;
    fs::remove(staging_, ec);  // only when empty: a download left there stays findable
}

void EksporMisi::siapkan_klik() {
    // What the browser saved before this click is earlier clicks'.
    const auto before = berkas_.size();
    ambil_baru();
    terlambat_sebelum_klik_ = static_cast<int>(berkas_.size() - before);
    if (pointed_at_staging_) return;
    try {
        arahkan_(staging_);
        pointed_at_staging_ = true;
    } catch (const std::exception& e) {
        services::catat_log(std::string("Folder unduhan ekspor tidak bisa dipasang: ") + e.what(), "WARN");
    }
}

void EksporMisi::kembalikan_unduhan() {
    if (!pointed_at_staging_) return;
    pointed_at_staging_ = false;
    try {
        arahkan_(folder_);
    } catch (const std::exception& e) {
        services::catat_log(std::string("Folder unduhan tidak bisa dikembalikan: ") + e.what(), "WARN");
    }
}

// The file enters known_ even when no click owes one, so it cannot settle a later click.
bool EksporMisi::terima(const fs::path& file) {
    known_.insert(file);
    if (owing_.empty()) return false;
    owing_.pop_front();
    berkas_.push_back(file);
    return true;
}

void EksporMisi::expire(platform::Clock::time_point now) {
    if (download_running()) return;
    while (!owing_.empty() && now >= owing_.front()) owing_.pop_front();
}

bool EksporMisi::download_running() const {
    for (const auto& entry : ambil_snapshot_folder(staging_)) {
        if (is_partial(entry)) return true;
    }
    return false;
}

void EksporMisi::ambil_baru() {
    for (const auto& entry : ambil_snapshot_folder(staging_)) {
        if (is_partial(entry)) return;
        if (!has_content(entry)) return;  // still being written
        const fs::path moved = move_out(entry, folder_);
        // A download of another kind goes where the program looks for it.
        if (is_workbook(entry) && !terima(moved))
            services::catat_log("Ekspor Excel " + moved.filename().string() +
                                    " tiba setelah waktu tunggunya habis; tidak digabung.",
                                "WARN");
    }
}

void EksporMisi::catat_yang_asing() {
    for (const auto& entry : ambil_snapshot_folder(folder_)) {
        if (!is_workbook(entry) || !known_.insert(entry).second) continue;
        services::catat_log("File Excel " + entry.filename().string() +
                                " bukan hasil ekspor misi ini; dibiarkan dan tidak digabung.",
                            "WARN");
    }
}

EksporMisi::HasilKlik EksporMisi::tunggu_klik(double timeout) {
    platform::Clock& clock = platform::use<platform::Clock>();
    const auto clicked = clock.now();
    const auto deadline = clicked + platform::seconds(timeout);
    HasilKlik hasil;
    hasil.terlambat = std::exchange(terlambat_sebelum_klik_, 0);
    expire(clicked);
    std::size_t earlier = owing_.size();
    owing_.push_back(deadline);
    ++diminta_;

    for (;;) {
        const auto taken = berkas_.size();
        ambil_baru();
        catat_yang_asing();
        for (auto k = taken; k < berkas_.size(); ++k) {
            if (earlier == 0) {
                hasil.diterima = true;
                return hasil;
            }
            --earlier;
            ++hasil.terlambat;
        }
        if (clock.now() >= deadline) {
            // A download still running keeps the click owing, so that its late
            // file is still taken as its own.
            expire(clock.now());
            return hasil;
        }
        platform::pause_seconds(0.5);
    }
}

int EksporMisi::tunggu_tertunda(double timeout) {
    platform::Clock& clock = platform::use<platform::Clock>();
    const auto deadline = clock.now() + platform::seconds(timeout);
    const auto taken = berkas_.size();
    for (;;) {
        ambil_baru();
        catat_yang_asing();
        if (owing_.empty() || clock.now() >= deadline) break;
        platform::pause_seconds(0.5);
    }
    return static_cast<int>(berkas_.size() - taken);
}

}  // namespace pellum::portal
