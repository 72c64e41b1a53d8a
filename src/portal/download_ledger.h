#pragma once
// Which click in a download folder a new file belongs to. Files do not say which
// click they came from and a slow download may land at any time, so the ledger
// reasons from what the folder showed when: a file can only be the download of
// a click made before it was first seen, that has not had its file yet and is
// not busy with another download. A path is one file from the listing that first
// shows it to the last: a name that comes back after it was renamed away is a
// new file. A partial download seen while only one click could own it is that
// click's; its finished file is too, and counts from when the partial showed.
// Where a file's text holds record numbers they overrule time. Internal to portal.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/clock.h"

namespace pellum::portal {

class DownloadLedger {
public:
    using Entries = std::set<std::filesystem::path>;
    using Time = platform::Clock::time_point;

    // A click made at `at` that asked for a file to be named `stem`, whose wait
    // gives up after `patience`; `record` is the record number the file's text
    // holds (may be empty). Returns the click's number.
    std::size_t register_click(std::string stem, std::string record, Time at, platform::Clock::duration patience);
    std::size_t clicks() const { return clicks_.size(); }
    const std::string& stem_of(std::size_t click) const { return clicks_[click].stem; }
    const std::string& record_of(std::size_t click) const { return clicks_[click].record; }

    // A whole listing of the folder, taken when the first `clicks_made` clicks had
    // been made. Entries seen for the first time get that moment; the entries of
    // the very first listing belong to nobody. `is_partial` tells a running download.
    void observe(const Entries& listing, std::size_t clicks_made, Time now,
                 const std::function<bool(const std::filesystem::path&)>& is_partial);

    struct Verdict {
        enum Kind { foreign, owned, ambiguous, duplicate } kind = foreign;
        std::size_t click = 0;  // for owned and duplicate
    };
    using TextOf = std::function<std::optional<std::string>(const std::filesystem::path&)>;
    // Whose finished file `file` is. `text_of` reads a file's text (none when
    // unreadable). When clicks of different stems could own it, the record
    // numbers its text holds decide, else the file is ambiguous; a text that
    // holds another click's number and none of theirs is none of theirs. A file with
    // the text of one a click already has is a duplicate of it. A foreign,
    // ambiguous or duplicate file is not decided again; an owned one is the
    // click's once settle() has been told where it went.
    Verdict decide(const std::filesystem::path& file, Time now, const TextOf& text_of);
    bool decided(const std::filesystem::path& file) const { return handled_.count(file) > 0; }

    // `file` was moved to `moved_to`, the owning click's name.
    void settle(const std::filesystem::path& file, const std::filesystem::path& moved_to, std::size_t click, Time now);

    // A click that has shown no download at all this long after it was made, in
    // waits of its own length, is taken to have started none. A partial that
    // more than one row could own shows a download for each of them until one
    // of them is found to own it.
    static constexpr int kLateWaits = 3;

    // True once the click has its file, or once as many ambiguous files have come
    // as there were rows (stems) that could own them.
    bool settled(std::size_t click) const { return clicks_[click].delivered; }
    // The new files seen since the first listing that no click could be given
    // and that are still where they landed.
    const std::set<std::filesystem::path>& unplaced() const { return unplaced_; }

    // True when an ambiguous file may have been this click's.
    bool touched_by_ambiguity(std::size_t click) const { return clicks_[click].ambiguous; }

private:
    struct Click {
        std::string stem;
        std::string record;
        Time at{};
        platform::Clock::duration patience{};
        bool showed_a_download = false;
        bool delivered = false;
        bool ambiguous = false;
        std::optional<std::filesystem::path> partial;  // its running download, once known
        std::optional<std::filesystem::path> placed;   // where its file went
    };
    struct Sighting {
        std::size_t clicks_made;
        Time at;
    };
    // A download that clicks of different rows could own: a partial, then the file it became.
    struct SharedDownload {
        std::filesystem::path at;  // empty once it died unfinished
        std::vector<std::size_t> clicks;
    };
    std::vector<std::size_t> candidates(const std::filesystem::path& entry, const Sighting& seen) const;
    std::optional<std::size_t> sole_stem_owner(const std::vector<std::size_t>& candidates) const;
    bool showed_a_download(std::size_t click) const;
    void forget(const std::filesystem::path& entry);
    void partial_went(const std::filesystem::path& partial, const Sighting& seen, const Entries& listing);
    Verdict ambiguous(const std::filesystem::path& file, const std::vector<std::size_t>& owners);
    std::optional<std::size_t> duplicated(const std::string& text, const TextOf& text_of) const;
    bool names_another_click(const std::string& text, const std::vector<std::size_t>& owners) const;

    bool first_listing_ = true;
    std::vector<Click> clicks_;
    std::map<std::filesystem::path, Sighting> first_seen_;
    std::vector<SharedDownload> shared_;
    std::map<std::filesystem::path, std::size_t> heirs_;       // finished form of a click's partial -> click
    std::set<std::filesystem::path> handled_;
    std::set<std::filesystem::path> unplaced_;
    std::vector<std::set<std::string>> ambiguous_rows_;  // the stems that could own each ambiguous file
};

// True when `text` holds `record` as a whole word (blank runs counted as one).
bool text_holds_record(const std::string& text, const std::string& record);

}  // namespace pellum::portal
