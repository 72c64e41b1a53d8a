#include "portal/download_ledger.h"

namespace pellum::portal {

void DownloadLedger::learn_existing(const std::set<std::filesystem::path>& complete_pdfs) {
    if (initialised_) return;
    initialised_ = true;
    known_ = complete_pdfs;
}

void DownloadLedger::account(const std::filesystem::path& file) {
    known_.insert(file);
    if (!clicks_.empty()) clicks_.pop_front();
}

std::size_t DownloadLedger::register_click(platform::Clock::time_point now, platform::Clock::duration patience) {
    const std::size_t earlier = clicks_.size();
    clicks_.push_back({now, patience});
    return earlier;
}

void DownloadLedger::expire(platform::Clock::time_point now, bool partials_present) {
    if (partials_present) return;
    while (!clicks_.empty() && now - clicks_.front().at >= clicks_.front().patience) clicks_.pop_front();
}

void DownloadLedger::forget() {
    initialised_ = false;
    known_.clear();
    clicks_.clear();
}

}  // namespace pellum::portal
