/*
 * Reduces the counts and flags of a finished run to one ending, then words that ending for the
 * log, the progress line and the notice. The flags outrank the counts, and the counts decide only
 * when neither flag is set. The wording of what was missed comes from Missed::text, and
 * tell_unfinished stays silent for the endings it does not own.
 */
#include "modules/mission_ending.h"

#include "config/progress_text.h"
#include "portal/login.h"
#include "services/log.h"
#include "telegram/telegram.h"

namespace pellum::modules {

void Missed::add(const std::string& unit, int count) {
    // A count of zero or less leaves no entry, so empty() stays true and the run can still end as
    // complete.
    if (count <= 0) return;
    for (auto& [known, n] : counts_)
        if (known == unit) {
            n += count;
            return;
        }
    counts_.emplace_back(unit, count);
}

std::string Missed::text() const {
    std::string text;
    for (const auto& [unit, n] : counts_) text += (text.empty() ? "" : ", ") + std::to_string(n) + " " + unit;
    return text;
}

Ending decide_ending(const RunResult& result) {
    // The order matters: a run the user stopped after 5 files with 1 page missed is user_ended,
    // not partial.
    if (result.user_ended) return Ending::user_ended;
    if (result.setup_stopped) return Ending::setup_stopped;
    if (result.missed.empty()) return Ending::complete;
    return result.obtained > 0 ? Ending::partial : Ending::nothing_done;
}

bool ended_by_user(const std::exception& failure, const config::UserStopMark& mark) {
    // Casting the address gives null on another type, where casting the reference would throw.
    return dynamic_cast<const portal::UserCancelError*>(&failure) != nullptr || mark.stopped();
}

std::string progress_base(const std::string& done_progress) {
    const std::string done = " Selesai.";
    // "Misi PDF 1721-A1 Selesai." becomes "Misi PDF 1721-A1"; a text without that ending comes
    // back whole.
    if (done_progress.ends_with(done)) return done_progress.substr(0, done_progress.size() - done.size());
    return done_progress;
}

void tell_unfinished(Ending ending, const EndingTexts& texts, const std::string& summary) {
    switch (ending) {
        case Ending::partial:
            services::catat_log("Hasil sebagian: " + summary + ".", "WARN");
            config::set_progress_text(texts.progress_base + " Selesai Sebagian: " + summary + ".");
            telegram::kirim_telegram("⚠️ *MISI SELESAI SEBAGIAN*\n" + texts.mission + ": " + summary + ".");
            return;
        case Ending::nothing_done:
            services::catat_log("Tidak ada hasil: " + summary + ".", "ERR");
            config::set_progress_text(texts.progress_base + " Gagal: " + summary + ".");
            telegram::kirim_telegram("❌ *MISI GAGAL*\n" + texts.mission + ": " + summary + ".");
            return;
        case Ending::setup_stopped:
            services::catat_log("Berhenti di persiapan: " + summary + ".", "ERR");
            config::set_progress_text(texts.progress_base + " Berhenti di Persiapan: " + summary + ".");
            telegram::kirim_telegram("❌ *MISI GAGAL*\n" + texts.mission + " berhenti di persiapan: " + summary + ".");
            return;
        // Named instead of covered by a default, so the compiler can point out an ending added
        // later.
        case Ending::complete:
        case Ending::user_ended:
            return;
    }
}

}  // namespace pellum::modules
