#include "portal/downloaded_files.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <vector>

#include "platform/clock.h"
#include "platform/file_in_use.h"
#include "platform/files.h"
#include "platform/seam.h"
#include "pdf/page_text.h"
#include "portal/download_ledger.h"
#include "portal/file_name_fit.h"

namespace pellum::portal {

namespace {

namespace fs = std::filesystem;

// A partial file untouched this long, and held open by nobody, is given up.
constexpr auto kPartialQuietTime = std::chrono::seconds(5);

bool ends_with(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

bool ends_with_any_case(std::string_view s, std::string_view lower_tail) {
    if (s.size() < lower_tail.size()) return false;
    const std::string_view end = s.substr(s.size() - lower_tail.size());
    for (std::size_t i = 0; i < end.size(); ++i) {
        char c = end[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lower_tail[i]) return false;
    }
    return true;
}

// Partial names as the browser writes them, compared as the file system does.
bool has_partial_suffix(const std::string& name, std::string_view suffix) {
    return platform::file_names_ignore_case() ? ends_with_any_case(name, suffix) : ends_with(name, suffix);
}

bool is_partial(const std::string& name) { return ends_with(name, ".crdownload") || ends_with(name, ".tmp"); }

std::optional<FolderSnapshot> list_entries(const fs::path& folder) {
    std::error_code ec;
    FolderSnapshot entries;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) entries.insert(it->path());
    if (ec) return std::nullopt;
    return entries;
}

long long unix_seconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// Moves `file` to the stem's name, or to a time-stamped one when that is taken;
// never over an existing file, and shortened where the path would not fit. None
// when the move failed for another reason.
std::optional<fs::path> move_to_free_name(const fs::path& file, const fs::path& folder, const std::string& stem,
                                          const std::string& record) {
    const std::string record_part = record.empty() ? std::string() : bersihkan_nama_file(std::string_view(record));
    fs::path target = folder / (fit_stem(folder, stem, record_part, ".pdf") + ".pdf");
    std::error_code ec = platform::rename_no_replace(file, target);
    const std::string stamp = "_" + std::to_string(unix_seconds());
    for (int n = 1; ec == std::errc::file_exists && n <= 1000; ++n) {
        const std::string tail = stamp + (n == 1 ? "" : "_" + std::to_string(n)) + ".pdf";
        target = folder / (fit_stem(folder, stem, record_part, tail) + tail);
        ec = platform::rename_no_replace(file, target);
    }
    if (ec) return std::nullopt;
    return target;
}

std::optional<std::string> pdf_text(const fs::path& file) {
    char magic[5] = {};
    std::ifstream(file, std::ios::binary).read(magic, sizeof magic);
    if (std::string_view(magic, sizeof magic) != "%PDF-") return std::nullopt;
    try {
        std::string text;
        for (const auto& page : pdf::read_page_texts(file)) text += page + "\n";
        return text;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::mutex ledgers_mutex;

std::map<fs::path, DownloadLedger>& ledgers() {
    static std::map<fs::path, DownloadLedger> all;
    return all;
}

DownloadLedger& ledger_of(const fs::path& folder) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(folder, ec);
    return ledgers()[(ec ? folder : absolute).lexically_normal()];
}

bool partial_entry(const fs::path& entry) { return is_partial(entry.filename().string()); }

struct PassResult {
    std::optional<std::string> mine;  // this click's file, under its new name
    bool busy = false;                // a download of this click's time is still being written
};

// Gives every finished PDF of `listing` that the ledger can tell to be a click's
// that click's name; a file of `wanted` (a click's number) or of its stem ends
// the pass. Files listed in `before` are older than the click.
PassResult name_owned_files(DownloadLedger& ledger, const fs::path& folder, const FolderSnapshot& listing,
                            const FolderSnapshot& before, std::optional<std::size_t> wanted) {
    const auto now = platform::use<platform::Clock>().now();
    PassResult result;
    for (const auto& entry : listing) {
        const std::string name = entry.filename().string();
        if (is_partial(name)) {
            result.busy |= !before.count(entry);
            continue;
        }
        if (!ends_with_any_case(name, ".pdf") || ledger.decided(entry)) continue;
        std::error_code ec;
        const auto size = fs::file_size(entry, ec);
        if (ec) continue;
        if (size == 0) {
            result.busy = true;  // not written yet
            continue;
        }
        const auto verdict = ledger.decide(entry, now, pdf_text);
        if (verdict.kind == DownloadLedger::Verdict::duplicate) {
            // Another copy of a file a click already has: nothing of it is lost.
            fs::remove(entry, ec);
            continue;
        }
        if (verdict.kind != DownloadLedger::Verdict::owned) continue;
        const std::string& stem = ledger.stem_of(verdict.click);
        const auto moved = move_to_free_name(entry, folder, stem, ledger.record_of(verdict.click));
        if (!moved) {
            platform::pause_seconds(1);  // the browser may still hold it
            continue;
        }
        ledger.settle(entry, *moved, verdict.click, now);
        if (wanted && (verdict.click == *wanted || stem == ledger.stem_of(*wanted))) {
            result.mine = moved->filename().string();
            return result;
        }
    }
    return result;
}

}  // namespace

FolderSnapshot ambil_snapshot_folder(const fs::path& folder) { return list_entries(folder).value_or(FolderSnapshot{}); }

void hapus_file_sampah(const fs::path& folder) {
    const FolderSnapshot entries = ambil_snapshot_folder(folder);
    const auto now = fs::file_time_type::clock::now();
    for (const std::string_view suffix : {".tmp", ".crdownload"}) {
        for (const auto& entry : entries) {
            if (!has_partial_suffix(entry.filename().string(), suffix)) continue;
            std::error_code ec;
            const auto changed = fs::last_write_time(entry, ec);
            if (ec || now - changed < kPartialQuietTime || platform::file_in_use(entry)) continue;
            fs::remove(entry, ec);
        }
    }
}

std::string bersihkan_nama_file(std::string_view teks) {
    if (teks.empty()) return "TanpaData";
    std::string out;
    out.reserve(teks.size());
    bool in_break = false;
    for (const char c : teks) {
        // A cell's tabs and line breaks separate words: a run of them is one blank.
        const bool line_break = std::string_view("\t\n\r\v\f").find(c) != std::string_view::npos;
        if (line_break) {
            if (!in_break) out += ' ';
            in_break = true;
            continue;
        }
        in_break = false;
        if (c == '/' || c == '\\') {
            out += '-';
        } else if (std::string_view("<>:\"|?*").find(c) != std::string_view::npos) {
            continue;
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            continue;  // no file system takes control characters in a name
        } else {
            out += c;
        }
    }
    const auto first = out.find_first_not_of(" \t\n\r\v\f");
    if (first == std::string::npos) return "";
    return out.substr(first, out.find_last_not_of(" \t\n\r\v\f") - first + 1);
}

std::string bersihkan_nama_file(const std::optional<std::string>& teks) {
    return teks ? bersihkan_nama_file(std::string_view(*teks)) : "TanpaData";
}

bool pdf_memuat_nomor(const fs::path& file, std::string_view nomor) {
    const auto text = pdf_text(file);
    return !text || text_holds_record(*text, std::string(nomor));
}

void beri_nama_unduhan_terlambat(const fs::path& folder) {
    const auto listing = list_entries(folder);
    if (!listing) return;
    std::lock_guard lock(ledgers_mutex);
    DownloadLedger& ledger = ledger_of(folder);
    ledger.observe(*listing, ledger.clicks(), platform::use<platform::Clock>().now(), partial_entry);
    name_owned_files(ledger, folder, *listing, *listing, std::nullopt);
}

std::pair<bool, std::string> tunggu_file_baru_dan_rename(const fs::path& folder, const FolderSnapshot& set_file_awal,
                                                         const std::string& nama_baru_lengkap, double timeout,
                                                         std::string_view nomor) {
    platform::Clock& clock = platform::use<platform::Clock>();
    // The click was made before this call: its wait counts from here.
    const auto clicked = clock.now();
    const auto deadline = clicked + platform::seconds(timeout);
    std::lock_guard lock(ledgers_mutex);
    DownloadLedger& ledger = ledger_of(folder);
    // What the folder held before the click is older than it: a late file of an
    // earlier click among it can only be that click's.
    ledger.observe(set_file_awal, ledger.clicks(), clicked, partial_entry);
    const std::size_t mine =
        ledger.register_click(nama_baru_lengkap, std::string(nomor), clicked, platform::seconds(std::max(timeout, 0.0)));
    if (timeout <= 0) return {false, "Timeout"};

    while (clock.now() < deadline) {
        const auto listing = list_entries(folder);
        if (!listing) {
            platform::pause_seconds(1);
            continue;
        }
        ledger.observe(*listing, ledger.clicks(), clock.now(), partial_entry);
        const PassResult pass = name_owned_files(ledger, folder, *listing, set_file_awal, mine);
        if (pass.mine) return {true, *pass.mine};
        // Every click that could own the new files has had one, this one among them.
        if (ledger.settled(mine)) return {false, std::string(kFileTidakPasti)};
        if (pass.busy) platform::pause_seconds(1);
        platform::pause_seconds(1);
    }
    return {false, ledger.touched_by_ambiguity(mine) ? std::string(kFileTidakPasti) : std::string("Timeout")};
}

std::set<fs::path> unduhan_tak_tertempatkan(const fs::path& folder) {
    std::lock_guard lock(ledgers_mutex);
    std::set<fs::path> left;
    for (const auto& file : ledger_of(folder).unplaced()) {
        std::error_code ec;
        if (fs::exists(file, ec)) left.insert(file);
    }
    return left;
}

void lupakan_unduhan_tertunda(const fs::path& folder) {
    std::lock_guard lock(ledgers_mutex);
    ledger_of(folder) = DownloadLedger{};
}

}  // namespace pellum::portal
