#include "portal/downloaded_files.h"

#include <chrono>
#include <map>
#include <mutex>
#include <vector>

#include "platform/clock.h"
#include "platform/file_in_use.h"
#include "platform/files.h"
#include "platform/seam.h"
#include "portal/download_ledger.h"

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
#ifdef _WIN32
    return ends_with_any_case(name, suffix);
#else
    return ends_with(name, suffix);
#endif
}

bool is_partial(const std::string& name) { return ends_with(name, ".crdownload") || ends_with(name, ".tmp"); }

std::optional<FolderSnapshot> list_entries(const fs::path& folder) {
    std::error_code ec;
    FolderSnapshot entries;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) entries.insert(it->path());
    if (ec) return std::nullopt;
    return entries;
}

std::set<fs::path> complete_pdfs_of(const FolderSnapshot& entries) {
    std::set<fs::path> pdfs;
    for (const auto& entry : entries) {
        std::error_code ec;
        if (ends_with_any_case(entry.filename().string(), ".pdf") && fs::file_size(entry, ec) > 0 && !ec) {
            pdfs.insert(entry);
        }
    }
    return pdfs;
}

bool any_partial(const FolderSnapshot& entries) {
    for (const auto& entry : entries) {
        if (is_partial(entry.filename().string())) return true;
    }
    return false;
}

long long unix_seconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// Moves `file` to the stem's name, or to a time-stamped one when that is taken;
// never over an existing file. None when the move failed for another reason.
std::optional<fs::path> move_to_free_name(const fs::path& file, const fs::path& folder, const std::string& stem) {
    fs::path target = folder / (stem + ".pdf");
    std::error_code ec = platform::rename_no_replace(file, target);
    const std::string stamped = stem + "_" + std::to_string(unix_seconds());
    for (int n = 1; ec == std::errc::file_exists && n <= 1000; ++n) {
        target = folder / (stamped + (n == 1 ? "" : "_" + std::to_string(n)) + ".pdf");
        ec = platform::rename_no_replace(file, target);
    }
    if (ec) return std::nullopt;
    return target;
}

std::mutex ledgers_mutex;

std::map<fs::path, DownloadLedger>& ledgers() {
    static std::map<fs::path, DownloadLedger> all;
    return all;
}

fs::path ledger_key(const fs::path& folder) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(folder, ec);
    return (ec ? folder : absolute).lexically_normal();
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
    for (const char c : teks) {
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

std::pair<bool, std::string> tunggu_file_baru_dan_rename(const fs::path& folder, const FolderSnapshot& set_file_awal,
                                                         const std::string& nama_baru_lengkap, double timeout) {
    platform::Clock& clock = platform::use<platform::Clock>();
    // The click was made before this call: its patience counts from here, not from
    // after the folder has been read, so that its own wait ends it in time.
    const auto clicked = clock.now();
    const auto deadline = clicked + platform::seconds(timeout);
    std::lock_guard lock(ledgers_mutex);
    DownloadLedger& ledger = ledgers()[ledger_key(folder)];

    if (timeout > 0) {
        if (const auto listing = list_entries(folder)) {
            // Files that were there before this click are never this click's.
            std::set<fs::path> before;
            for (const auto& pdf : complete_pdfs_of(*listing)) {
                if (set_file_awal.count(pdf)) before.insert(pdf);
            }
            ledger.learn_existing(before);
            for (const auto& pdf : before) {
                if (!ledger.knows(pdf)) ledger.account(pdf);
            }
            // Only a partial that was there before this click can still become an
            // earlier click's file; this click's own download must not keep them waiting.
            ledger.expire(clock.now(), any_partial(set_file_awal));
        }
    }
    const std::size_t earlier = ledger.register_click(clicked, platform::seconds(timeout));
    bool ambiguous = false;

    while (clock.now() < deadline) {
        const auto listing = list_entries(folder);
        if (!listing) {
            platform::pause_seconds(1);
            continue;
        }
        for (const auto& entry : *listing) {
            if (set_file_awal.count(entry) || ledger.knows(entry)) continue;
            const std::string name = entry.filename().string();
            if (is_partial(name)) {
                platform::pause_seconds(1);  // a download is still running
                break;
            }
            if (!ends_with_any_case(name, ".pdf")) continue;
            std::error_code ec;
            const auto size = fs::file_size(entry, ec);
            if (ec) {
                platform::pause_seconds(1);
                continue;
            }
            if (size == 0) {
                platform::pause_seconds(1);
                break;
            }
            if (earlier > 0) {
                // This may be the late file of an earlier click: leave it under its own name.
                ambiguous = true;
                ledger.account(entry);
                if (ledger.outstanding() == 0) return {false, std::string(kFileTidakPasti)};
                continue;
            }
            if (const auto moved = move_to_free_name(entry, folder, nama_baru_lengkap)) {
                ledger.account(*moved);
                return {true, moved->filename().string()};
            }
            platform::pause_seconds(1);
        }
        platform::pause_seconds(1);
    }
    return {false, ambiguous ? std::string(kFileTidakPasti) : std::string("Timeout")};
}

void lupakan_unduhan_tertunda(const fs::path& folder) {
    std::lock_guard lock(ledgers_mutex);
    ledgers()[ledger_key(folder)].forget();
}

}  // namespace pellum::portal
