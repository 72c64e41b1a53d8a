#pragma once
// The mission functions the dashboard starts. The real ones drive the portal;
// tests hand in their own to watch the dispatch.

#include <functional>
#include <string>
#include <vector>

namespace pellum::shell {

using CallbackFinish = std::function<void()>;
using PeriodMission =
    std::function<void(const std::string& tahun, const std::vector<std::string>& bulan, const CallbackFinish&)>;
using InvoicePrepopMission = std::function<void(const std::string& tahun, const std::vector<std::string>& bulan,
                                                const CallbackFinish&, bool download_pdf)>;
using CreditMission = std::function<void(const std::string& file_path, const CallbackFinish&)>;

struct MissionEntries {
    InvoicePrepopMission jalankan_download_prepop_faktur;
    PeriodMission jalankan_download_prepop_doklain;
    CreditMission jalankan_faktur_pajak_credit;
    CreditMission jalankan_dokumen_lain_credit;
    PeriodMission jalankan_download_pdf_ebupot;
    PeriodMission jalankan_download_pdf_faktur_keluaran;
    PeriodMission jalankan_download_pdf_a1;
    PeriodMission jalankan_download_bupot_pihak_lain;

    // The program's own missions.
    static MissionEntries real();
};

}  // namespace pellum::shell
