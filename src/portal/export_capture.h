#pragma once
// The Excel exports of one mission: every export click owes one new workbook in
// the download folder, and only workbooks that settled a click are the
// mission's. A workbook the user saves there, or another program writes, while
// no click owes one is not. Workbooks carry nothing that tells their click, so
// the oldest click still owing one takes the next that lands.

#include <deque>
#include <filesystem>
#include <set>
#include <vector>

#include "platform/clock.h"
#include "portal/downloaded_files.h"

namespace pellum::portal {

class EksporMisi {
public:
    // Workbooks already in `folder` belong to no click of this mission.
    explicit EksporMisi(std::filesystem::path folder);

    struct HasilKlik {
        bool diterima = false;  // this click's workbook arrived within the wait
        int terlambat = 0;      // workbooks of earlier clicks that arrived meanwhile
    };

    // After an export click made once `sebelum` was taken: waits up to `timeout`
    // for its workbook. A new workbook settles the oldest click still owing one.
    HasilKlik tunggu_klik(const FolderSnapshot& sebelum, double timeout);

    // Waits up to `timeout` for clicks whose download was still running when
    // their own wait ended; returns how many of them arrived.
    int tunggu_tertunda(double timeout);

    const std::vector<std::filesystem::path>& berkas() const { return berkas_; }
    int diminta() const { return diminta_; }
    int gagal() const { return diminta_ - static_cast<int>(berkas_.size()); }

private:
    // Settles the oldest owing click with `file`; false when no click owed one.
    bool terima(const std::filesystem::path& file);
    // Takes the complete new workbooks of `entries`, up to one still unfinished.
    void ambil_baru(const FolderSnapshot& entries, const FolderSnapshot& sebelum);

    // Gives up owing clicks whose wait has passed, unless a download may still be theirs.
    void expire(platform::Clock::time_point now, bool download_running);

    std::filesystem::path folder_;
    std::set<std::filesystem::path> known_;            // workbooks seen and decided
    std::deque<platform::Clock::time_point> owing_;    // deadlines of clicks still owing a workbook
    std::vector<std::filesystem::path> berkas_;
    int diminta_ = 0;
};

}  // namespace pellum::portal
