/*
 * Binds each mission slot to the module function that does the work, giving the dispatch one set
 * of callables it can copy into its threads. The dispatch calls a slot without testing it, and an
 * empty std::function throws when called, so a new slot has to be filled here as well.
 */
#include "shell/dispatch/mission_entries.h"

#include "modules/bupot_pihak_lain.h"
#include "modules/credit_process.h"
#include "modules/excel_prepop.h"
#include "modules/pdf_a1.h"
#include "modules/pdf_ebupot.h"
#include "modules/pdf_faktur_keluaran.h"

namespace pellum::shell {

MissionEntries MissionEntries::real() {
    using namespace pellum::modules;
    MissionEntries m;
    // Spells out all four arguments, so the PDF choice is passed on explicitly.
    m.jalankan_download_prepop_faktur = [](const std::string& tahun, const std::vector<std::string>& bulan,
                                           const CallbackFinish& done, bool download_pdf) {
        excel_prepop::jalankan_download_prepop_faktur(tahun, bulan, done, download_pdf);
    };
    m.jalankan_download_prepop_doklain = excel_prepop::jalankan_download_prepop_doklain;
    m.jalankan_faktur_pajak_credit = credit_process::jalankan_faktur_pajak_credit;
    m.jalankan_dokumen_lain_credit = credit_process::jalankan_dokumen_lain_credit;
    m.jalankan_download_pdf_ebupot = pdf_ebupot::jalankan_download_pdf_ebupot;
    m.jalankan_download_pdf_faktur_keluaran = pdf_faktur_keluaran::jalankan_download_pdf_faktur_keluaran;
    m.jalankan_download_pdf_a1 = pdf_a1::jalankan_download_pdf_a1;
    m.jalankan_download_bupot_pihak_lain = bupot_pihak_lain::jalankan_download_bupot_pihak_lain;
    return m;
}

}  // namespace pellum::shell
