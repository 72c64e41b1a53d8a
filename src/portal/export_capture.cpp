/*
 * Matches new .xlsx files in a folder to the clicks that asked for them, by comparing folder
 * listings. tunggu_klik queues a deadline in owing_ and polls; ambil_baru filters each listing and
 * hands finished workbooks to terima, which pops the front of the queue and appends to berkas_.
 * known_ keeps a workbook from being counted twice across polls and calls. The caller takes its
 * snapshot before clicking and passes it in afterwards; tunggu_tertunda later polls for whatever
 * is still queued.
 */
#include "portal/export_capture.h"

#include <system_error>

#include "platform/clock.h"
#include "platform/seam.h"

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

bool any_new_partial(const FolderSnapshot& entries, const FolderSnapshot& sebelum) {
    for (const auto& entry : entries) {
        if (is_partial(entry) && !sebelum.count(entry)) return true;
    }
    return false;
}

}  // namespace

EksporMisi::EksporMisi(fs::path folder) : folder_(std::move(folder)) {
    for (const auto& entry : ambil_snapshot_folder(folder_)) {
        if (is_workbook(entry)) known_.insert(entry);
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

void EksporMisi::expire(platform::Clock::time_point now, bool download_running) {
    if (download_running) return;
    while (!owing_.empty() && now >= owing_.front()) owing_.pop_front();
}

// Entries come in path order, not order of arrival. An unfinished file ends the pass, so workbooks
// sorting after it wait for a later poll.
void EksporMisi::ambil_baru(const FolderSnapshot& entries, const FolderSnapshot& sebelum) {
    for (const auto& entry : entries) {
        if (sebelum.count(entry) || known_.count(entry)) continue;
        if (is_partial(entry)) return;
        if (!is_workbook(entry)) continue;
        if (!has_content(entry)) return;  // still being written
        terima(entry);
    }
}

EksporMisi::HasilKlik EksporMisi::tunggu_klik(const FolderSnapshot& sebelum, double timeout) {
    platform::Clock& clock = platform::use<platform::Clock>();
    const auto clicked = clock.now();
    const auto deadline = clicked + platform::seconds(timeout);
    HasilKlik hasil;

    // Workbooks that came before this click: a late export of an earlier click
    // while one still owes its file, else someone else's.
    for (const auto& entry : sebelum) {
        if (is_workbook(entry) && !known_.count(entry) && has_content(entry) && terima(entry)) ++hasil.terlambat;
    }
    // Runs before this click is queued, so only earlier clicks can be given up. A partial file in
    // the snapshot predates the click and keeps them owing.
    expire(clicked, any_new_partial(sebelum, {}));
    // Clicks ahead in the queue. With 2 of them, the first two workbooks count as terlambat and
    // the third sets diterima.
    std::size_t earlier = owing_.size();
    owing_.push_back(deadline);
    ++diminta_;

    for (;;) {
        const auto entries = ambil_snapshot_folder(folder_);
        const auto taken = berkas_.size();
        ambil_baru(entries, sebelum);
        for (auto k = taken; k < berkas_.size(); ++k) {
            if (earlier == 0) {
                hasil.diterima = true;
                return hasil;
            }
            --earlier;
            ++hasil.terlambat;
        }
        // Checked after the folder was read, so even a zero timeout gets one look.
        if (clock.now() >= deadline) {
            // A download of this click still running keeps the click owing, so that
            // its late file is still taken as its own.
            expire(clock.now(), any_new_partial(entries, sebelum));
            return hasil;
        }
        platform::pause_seconds(0.5);
    }
}

int EksporMisi::tunggu_tertunda(double timeout) {
    platform::Clock& clock = platform::use<platform::Clock>();
    const auto deadline = clock.now() + platform::seconds(timeout);
    const auto taken = berkas_.size();
    while (!owing_.empty() && clock.now() < deadline) {
        // With an empty snapshot known_ alone filters out old workbooks, so one that landed
        // between two waits still counts.
        ambil_baru(ambil_snapshot_folder(folder_), {});
        if (!owing_.empty()) platform::pause_seconds(0.5);
    }
    return static_cast<int>(berkas_.size() - taken);
}

}  // namespace pellum::portal
