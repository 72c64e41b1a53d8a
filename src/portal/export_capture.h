#pragma once
// The Excel exports of one mission. Workbooks carry nothing that tells their
// click, and the user or another program may save one into the output folder at
// any time; so while an export is asked for, the browser downloads into a folder
// of the mission's own that nothing else writes. A workbook there is the
// browser's: it settles the oldest click still owing one and is moved to the
// output folder under the browser's name. A workbook that turns up in the output
// folder itself is nobody's export: it is left there, with one log line.

#include <deque>
#include <filesystem>
#include <functional>
#include <set>
#include <vector>

#include "platform/clock.h"

namespace pellum::portal {

class EksporMisi {
public:
    // Points the browser's downloads at a folder (portal::arahkan_unduhan on the
    // mission's browser); may raise.
    using Arahkan = std::function<void(const std::filesystem::path&)>;

    // Makes the mission's own download folder beside the output folder's files;
    // workbooks already in `folder` belong to no click of this mission.
    EksporMisi(std::filesystem::path folder, Arahkan arahkan);
    ~EksporMisi();  // removes its own folder when empty; call once the browser is gone
    EksporMisi(const EksporMisi&) = delete;
    EksporMisi& operator=(const EksporMisi&) = delete;

    // Before an export click: takes what earlier clicks still brought, and has the
    // browser download into the mission's own folder until kembalikan_unduhan().
    // When it cannot be pointed there, the click's workbook cannot be told from
    // anyone's and will count as not received.
    void siapkan_klik();
    // Before downloads of another kind: the browser saves into the output folder again.
    void kembalikan_unduhan();

    struct HasilKlik {
        bool diterima = false;  // this click's workbook arrived within the wait
        int terlambat = 0;      // workbooks of earlier clicks that arrived meanwhile
    };

    // After the export click that followed siapkan_klik(): waits up to `timeout`
    // for its workbook. A new workbook settles the oldest click still owing one.
    HasilKlik tunggu_klik(double timeout);

    // Waits up to `timeout` for clicks whose download was still running when
    // their own wait ended; returns how many of them arrived.
    int tunggu_tertunda(double timeout);

    // The received exports, in the output folder.
    const std::vector<std::filesystem::path>& berkas() const { return berkas_; }
    int diminta() const { return diminta_; }
    int diterima() const { return static_cast<int>(berkas_.size()); }
    int gagal() const { return diminta_ - diterima(); }

    const std::filesystem::path& folder_unduhan() const { return staging_; }

private:
    // Settles the oldest owing click with `file`; false when no click owed one.
    bool terima(const std::filesystem::path& file);
    // Moves the browser's finished files out of its folder, taking the workbooks,
    // up to one still unfinished.
    void ambil_baru();
    // One log line for each workbook that appeared in the output folder by itself.
    void catat_yang_asing();
    bool download_running() const;

    // Gives up owing clicks whose wait has passed, unless a download may still be theirs.
    void expire(platform::Clock::time_point now);

    std::filesystem::path folder_;
    std::filesystem::path staging_;
    Arahkan arahkan_;
    bool pointed_at_staging_ = false;
    std::set<std::filesystem::path> known_;          // output-folder workbooks seen and decided
    std::deque<platform::Clock::time_point> owing_;  // deadlines of clicks still owing a workbook
    std::vector<std::filesystem::path> berkas_;
    int diminta_ = 0;
    int terlambat_sebelum_klik_ = 0;
};

}  // namespace pellum::portal
