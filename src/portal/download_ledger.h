#pragma once
// Which clicks in a download folder still owe their file. A new PDF can be
// named after a click only when no earlier click owes one: files do not say
// which click they came from, and a slow earlier download may land at any time.

#include <deque>
#include <filesystem>
#include <set>

#include "platform/clock.h"

namespace pellum::portal {

class DownloadLedger {
public:
    // Completed PDFs seen in the folder so far; the first call only learns them.
    bool knows(const std::filesystem::path& file) const { return known_.count(file) > 0; }
    void learn_existing(const std::set<std::filesystem::path>& complete_pdfs);

    // A file that arrived: it settles the oldest click that still owes one.
    void account(const std::filesystem::path& file);

    // Records a click at `now` whose wait gives up after `patience`; returns how
    // many earlier clicks still owe a file.
    std::size_t register_click(platform::Clock::time_point now, platform::Clock::duration patience);
    std::size_t outstanding() const { return clicks_.size(); }

    // Gives up on clicks whose wait has passed without even a partial download
    // left in the folder that could still become their file.
    void expire(platform::Clock::time_point now, bool partials_present);

    void forget();

private:
    bool initialised_ = false;
    std::set<std::filesystem::path> known_;
    struct Click {
        platform::Clock::time_point at;
        platform::Clock::duration patience;
    };
    std::deque<Click> clicks_;
};

}  // namespace pellum::portal
