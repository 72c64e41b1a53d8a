/*
 * Matches files that appear in a download folder to the clicks that asked for them. Clicks are
 * registered as they are made, observe() compares each listing with what was seen before, decide()
 * names the owner of a finished file, and settle() records where an owned file was moved. Time and
 * running downloads narrow the candidates first, then record numbers in the file's text can
 * overrule them. Clicks are referred to by their index in clicks_, which only grows, so an index
 * stays valid.
 */
#include "portal/download_ledger.h"

#include <algorithm>
#include <cctype>

namespace pellum::portal {

namespace fs = std::filesystem;

namespace {

// Bytes from 0x80 up belong to multi-byte UTF-8 characters and count as letters, so a number glued
// to one is not a whole word. The unsigned parameter keeps std::isalnum within its defined range.
bool word_character(unsigned char c) { return c >= 0x80 || std::isalnum(c); }

std::string blanks_collapsed(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
        if (blank) {
            // Leading blanks are dropped because out is still empty, so " A \n B " becomes "A B".
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Without the dots, hyphens and slashes that a number may be printed with.
std::string without_punctuation(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c != '.' && c != '-' && c != '/') out += c;
    }
    return out;
}

bool holds_word(const std::string& haystack, const std::string& wanted) {
    // A record made only of punctuation is empty once stripped, and find() would match an empty
    // string everywhere.
    if (wanted.empty()) return false;
    // A hit inside a longer word does not end the search: for "12" in "312 12" the hit at 1 is
    // refused and the one at 4 accepted.
    for (std::size_t at = haystack.find(wanted); at != std::string::npos; at = haystack.find(wanted, at + 1)) {
        const std::size_t end = at + wanted.size();
        const bool starts_word = at == 0 || !word_character(haystack[at - 1]);
        const bool ends_word = end == haystack.size() || !word_character(haystack[end]);
        if (starts_word && ends_word) return true;
    }
    return false;
}

}  // namespace

bool text_holds_record(const std::string& text, const std::string& record) {
    const std::string wanted = blanks_collapsed(record);
    const std::string haystack = blanks_collapsed(text);
    // The second try strips both sides, so the record "12.345-6" is also found where the text
    // prints 123456.
    return holds_word(haystack, wanted) || holds_word(without_punctuation(haystack), without_punctuation(wanted));
}

std::size_t DownloadLedger::register_click(std::string stem, std::string record, Time at,
                                           platform::Clock::duration patience) {
    Click click;
    click.stem = std::move(stem);
    click.record = std::move(record);
    click.at = at;
    click.patience = patience;
    clicks_.push_back(std::move(click));
    return clicks_.size() - 1;
}

void DownloadLedger::observe(const Entries& listing, std::size_t clicks_made, Time now,
                             const std::function<bool(const fs::path&)>& is_partial) {
    if (first_listing_) {
        // What the folder held before any click is nobody's download.
        first_listing_ = false;
        for (const auto& entry : listing) {
            first_seen_.emplace(entry, Sighting{0, now});
            // Being in handled_ makes decide() answer foreign for these, and they stay out of
            // unplaced_.
            handled_.insert(entry);
        }
        return;
    }
    // Collected first, since forget() erases from the map this loop walks. Departures are also
    // dealt with before arrivals, so that a finished file inherits its partial's sighting before
    // the loop below could stamp it with the present one.
    std::vector<std::pair<fs::path, Sighting>> gone;
    for (const auto& [entry, seen] : first_seen_) {
        if (!listing.count(entry)) gone.emplace_back(entry, seen);
    }
    for (const auto& [entry, seen] : gone) {
        forget(entry);
        if (is_partial(entry)) partial_went(entry, seen, listing);
    }
    for (const auto& entry : listing) {
        // Only a partial seen for the first time goes further; finished files wait for decide().
        if (!first_seen_.emplace(entry, Sighting{clicks_made, now}).second || !is_partial(entry)) continue;
        const auto owners = candidates(entry, first_seen_.at(entry));
        if (const auto owner = sole_stem_owner(owners)) {
            // With two clicks of one stem, both are marked as having shown a download, but only
            // the first is tied to the partial.
            for (const auto i : owners) clicks_[i].showed_a_download = true;
            clicks_[*owner].partial = entry;
        } else if (!owners.empty()) {
            shared_.push_back({entry, owners});
        }
    }
}

// Entries in shared_ are left alone: a download that vanished still counts as shown for its
// clicks.
void DownloadLedger::forget(const fs::path& entry) {
    first_seen_.erase(entry);
    handled_.erase(entry);
    unplaced_.erase(entry);
    heirs_.erase(entry);
}

void DownloadLedger::partial_went(const fs::path& partial, const Sighting& seen, const Entries& listing) {
    // "x.pdf.crdownload" has become "x.pdf": that file is the download's, begun
    // when its partial showed. Otherwise the download died, or finished under a
    // name that does not tell: its click may own a file again.
    const fs::path finished = partial.parent_path() / partial.stem();
    // A finished name that was already known is an older file, not what this partial became.
    const bool grew = listing.count(finished) && !first_seen_.count(finished);
    // Keeps the partial's click count: if it showed after one click and finished after three, the
    // two later clicks still cannot own the file.
    if (grew) first_seen_.emplace(finished, seen);
    for (auto& shared : shared_) {
        if (shared.at == partial) shared.at = grew ? finished : fs::path();
    }
    for (std::size_t i = 0; i < clicks_.size(); ++i) {
        if (clicks_[i].partial != partial) continue;
        if (grew) heirs_[finished] = i;
        // Frees the click, which candidates() would otherwise pass over for every other entry.
        clicks_[i].partial.reset();
    }
}

bool DownloadLedger::showed_a_download(std::size_t click) const {
    if (clicks_[click].showed_a_download) return true;
    return std::any_of(shared_.begin(), shared_.end(), [&](const SharedDownload& shared) {
        return std::find(shared.clicks.begin(), shared.clicks.end(), click) != shared.clicks.end();
    });
}

std::vector<std::size_t> DownloadLedger::candidates(const fs::path& entry, const Sighting& seen) const {
    std::vector<std::size_t> out;
    // Clicks are stored in the order they were made, so the count at first sight cuts off those
    // made later.
    for (std::size_t i = 0; i < seen.clicks_made && i < clicks_.size(); ++i) {
        const Click& c = clicks_[i];
        if (c.delivered) continue;
        if (c.partial && *c.partial != entry) continue;  // busy with a download of its own
        // With a patience of 30 s, a click that showed no download is still a candidate for a file
        // first seen 90 s after it, but not at 91 s.
        if (!showed_a_download(i) && seen.at - c.at > kLateWaits * c.patience) continue;
        out.push_back(i);
    }
    return out;
}

// Returns none both for no owners and for owners of different stems, so callers that care must
// test for empty themselves.
std::optional<std::size_t> DownloadLedger::sole_stem_owner(const std::vector<std::size_t>& owners) const {
    if (owners.empty()) return std::nullopt;
    for (const auto i : owners) {
        if (clicks_[i].stem != clicks_[owners.front()].stem) return std::nullopt;
    }
    return owners.front();
}

DownloadLedger::Verdict DownloadLedger::decide(const fs::path& file, Time now, const TextOf& text_of) {
    if (handled_.count(file)) return {Verdict::foreign};
    // Has no effect on a file already listed, which keeps its earlier sighting.
    first_seen_.emplace(file, Sighting{clicks_.size(), now});
    std::vector<std::size_t> owners;
    // A file that grew from a click's own partial skips the time rules, unless that click has been
    // given a file meanwhile.
    if (const auto heir = heirs_.find(file); heir != heirs_.end() && !clicks_[heir->second].delivered)
        owners = {heir->second};
    else
        owners = candidates(file, first_seen_.at(file));

    // Without any record number there is nothing to look for, so the file is not read.
    const bool numbered = std::any_of(clicks_.begin(), clicks_.end(), [](const Click& c) { return !c.record.empty(); });
    if (const auto text = numbered ? text_of(file) : std::nullopt) {
        // A row's second try may bring its file twice.
        if (const auto original = duplicated(*text, text_of)) {
            handled_.insert(file);
            return {Verdict::duplicate, *original};
        }
        std::vector<std::size_t> named;
        for (const auto i : owners) {
            if (text_holds_record(*text, clicks_[i].record)) named.push_back(i);
        }
        if (const auto owner = sole_stem_owner(named)) return {Verdict::owned, *owner};
        // If the text names nobody, or owners of several stems, the owners found by time stand as
        // they are.
        if (named.empty() && names_another_click(*text, owners)) owners.clear();
    }
    if (owners.empty()) {
        handled_.insert(file);
        unplaced_.insert(file);
        return {Verdict::foreign};
    }
    if (const auto owner = sole_stem_owner(owners)) return {Verdict::owned, *owner};
    return ambiguous(file, owners);
}

bool DownloadLedger::names_another_click(const std::string& text, const std::vector<std::size_t>& owners) const {
    for (std::size_t i = 0; i < clicks_.size(); ++i) {
        const bool owner = std::find(owners.begin(), owners.end(), i) != owners.end();
        if (!owner && !clicks_[i].record.empty() && text_holds_record(text, clicks_[i].record)) return true;
    }
    return false;
}

std::optional<std::size_t> DownloadLedger::duplicated(const std::string& text, const TextOf& text_of) const {
    for (std::size_t i = 0; i < clicks_.size(); ++i) {
        const Click& c = clicks_[i];
        if (!c.placed || c.record.empty() || !text_holds_record(text, c.record)) continue;
        // The record test comes first, so only a likely match costs reading the placed file. An
        // unreadable one compares unequal.
        if (text_of(*c.placed) == text) return i;
    }
    return std::nullopt;
}

DownloadLedger::Verdict DownloadLedger::ambiguous(const fs::path& file, const std::vector<std::size_t>& owners) {
    handled_.insert(file);
    unplaced_.insert(file);
    // Clicks of one stem are one row, which wants one file. As many ambiguous files
    // as rows that could own them: each of those rows has had its file, whichever.
    std::set<std::string> rows;
    for (const auto i : owners) {
        clicks_[i].ambiguous = true;
        rows.insert(clicks_[i].stem);
    }
    ambiguous_rows_.push_back(rows);
    // Counts the ambiguous files whose possible rows all lie within these. For rows A and B the
    // first such file gives 1 of 2 and the second settles both; a file that C could also own does
    // not count. std::includes needs the sorted order std::set gives.
    const auto within = std::count_if(ambiguous_rows_.begin(), ambiguous_rows_.end(), [&](const auto& set) {
        return std::includes(rows.begin(), rows.end(), set.begin(), set.end());
    });
    if (static_cast<std::size_t>(within) >= rows.size()) {
        for (auto& click : clicks_) {
            // Goes over all clicks, not just the owners, because another try for the same row
            // wants no file either.
            if (rows.count(click.stem)) click.delivered = true;
        }
    }
    return {Verdict::ambiguous};
}

void DownloadLedger::settle(const fs::path& file, const fs::path& moved_to, std::size_t click, Time now) {
    // Must precede the inserts below: if the file kept its name, forgetting it later would wipe
    // the new marks.
    forget(file);
    // Its download was this click's: it showed none for the other rows that could have owned it.
    std::erase_if(shared_, [&](const SharedDownload& shared) { return shared.at == file; });
    // The moved file may sit in the watched folder, and these two entries keep it from being taken
    // for a new download.
    handled_.insert(moved_to);
    first_seen_.emplace(moved_to, Sighting{clicks_.size(), now});
    clicks_[click].delivered = true;
    clicks_[click].partial.reset();
    // Kept so that duplicated() can compare later files with this one.
    clicks_[click].placed = moved_to;
}

}  // namespace pellum::portal
