/*
 * Sets a period's filters through the caller's `choose`, reads them back and decides whether the
 * period is processed or skipped. pilih_lalu_periksa comes first and hands back a ChosenPeriod;
 * once the table has loaded, saksi_baris takes that result and lets the rows settle any label that
 * could not be read. The row test is plain text matching: a month name or digit groups are taken
 * from the cell and compared with the wanted period. Nothing is kept between calls.
 */
#include "modules/period_check.h"

#include <cctype>

#include "dialogs/month_selection.h"
#include "services/log.h"

namespace pellum::modules {
namespace {

using portal::FilterMatch;

// The names of the filters that match `kind`, "Masa, Tahun"; empty when none does.
std::string names_of(const std::vector<ShownFilter>& filters, const std::vector<FilterMatch>& seen, FilterMatch kind) {
    // `seen` runs parallel to `filters`, entry i for entry i, so it has to come from read_all over
    // the same list.
    std::string names;
    for (std::size_t i = 0; i < filters.size(); ++i) {
        if (seen[i] != kind) continue;
        if (!names.empty()) names += ", ";
        names += filters[i].name;
    }
    return names;
}

std::vector<FilterMatch> read_all(const std::vector<ShownFilter>& filters) {
    // The page is read once a pass, so the names of the wrong filters and of the unread ones come
    // from the same look.
    std::vector<FilterMatch> seen;
    for (const auto& f : filters) seen.push_back(f.shown());
    return seen;
}

// 1..12 for a month name `text` holds as a word of its own, else 0.
int month_named(const std::string& text) {
    const auto lower = portal::bentuk_pencarian(text);
    for (std::size_t m = 0; m < dialogs::kNamaBulan.size(); ++m) {
        const auto name = portal::bentuk_pencarian(dialogs::kNamaBulan[m]);
        // A hit inside a longer word is passed over and the search goes on one character further,
        // so a month standing alone later in the text is still found.
        for (auto at = lower.find(name); at != std::string::npos; at = lower.find(name, at + 1)) {
            const auto end = at + name.size();
            const bool starts = at == 0 || !std::isalpha(static_cast<unsigned char>(lower[at - 1]));
            if (starts && (end == lower.size() || !std::isalpha(static_cast<unsigned char>(lower[end]))))
                return static_cast<int>(m) + 1;
        }
    }
    return 0;
}

std::vector<std::string> digit_groups(const std::string& text) {
    std::vector<std::string> groups;
    std::string run;
    // The added space closes a run that ends the text: "05/03/2025" gives "05", "03" and "2025".
    for (const char c : text + " ") {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            run += c;
        } else if (!run.empty()) {
            groups.push_back(run);
            run.clear();
        }
    }
    return groups;
}

// Where the last four-digit group (a year) stands.
std::optional<std::size_t> year_in(const std::vector<std::string>& groups) {
    for (std::size_t i = groups.size(); i-- > 0;)
        if (groups[i].size() == 4) return i;
    return std::nullopt;
}

}  // namespace

ChosenPeriod pilih_lalu_periksa(const std::string& masa_str, const std::function<bool()>& choose,
                                const std::vector<ShownFilter>& filters, const std::function<void()>& before_retry) {
    if (!choose()) return {};
    auto seen = read_all(filters);
    // Only a filter showing another value leads to a retry. Unread ones go back to the caller in
    // `unread`, for saksi_baris to settle.
    std::string missing = names_of(filters, seen, FilterMatch::lain);
    if (missing.empty()) return {true, names_of(filters, seen, FilterMatch::tak_terbaca)};
    services::catat_log("Filter " + missing + " belum terpasang untuk " + masa_str + ", dicoba sekali lagi.", "RETRY");
    if (before_retry) before_retry();
    if (!choose()) return {};
    seen = read_all(filters);
    missing = names_of(filters, seen, FilterMatch::lain);
    if (missing.empty()) return {true, names_of(filters, seen, FilterMatch::tak_terbaca)};
    services::catat_log("Filter " + missing + " tidak terpasang untuk " + masa_str + ", masa dilewati.", "SKIP");
    if (before_retry) before_retry();  // no panel of this period is left open for the next
    return {};
}

bool saksi_baris(const std::string& masa_str, const ChosenPeriod& chosen, const std::function<bool()>& rows_agree) {
    if (!chosen.chosen) return false;
    if (chosen.unread.empty()) return true;
    if (rows_agree()) {
        catat_label_tak_terbaca(chosen.unread, masa_str);
        return true;
    }
    services::catat_log("Filter " + chosen.unread + " tidak terpasang untuk " + masa_str + ", masa dilewati.", "SKIP");
    return false;
}

void catat_label_tak_terbaca(const std::string& names, const std::string& masa_str) {
    services::catat_log("Label filter " + names + " tidak terbaca untuk " + masa_str +
                            ", baris tabel sesuai, masa diproses.",
                        "INFO");
}

bool sel_sesuai_masa(const std::string& cell, const std::string& masa) {
    const int wanted = month_named(masa);
    // Without this, a `masa` that names no month would agree with a cell that names none, as both
    // would be 0.
    if (wanted == 0) return false;
    const auto year_asked = year_in(digit_groups(masa));
    const auto groups = digit_groups(cell);
    const auto year = year_in(groups);
    // The year counts only when `masa` holds one; a cell without a year then fails.
    if (year_asked && (!year || groups[*year] != digit_groups(masa)[*year_asked])) return false;
    // A month's name goes before its number. In "05/03/2025" the year is group 2, so group 1,
    // "03", gives month 3. A group of more than two digits is not taken for a month, and a number
    // above 12 equals no wanted month.
    int month = month_named(cell);
    // "03-2025", "05/03/2025": the number before the year.
    if (month == 0 && year && *year > 0 && groups[*year - 1].size() <= 2) month = std::stoi(groups[*year - 1]);
    return month == wanted;
}

bool baris_sesuai_masa(const std::optional<std::vector<std::string>>& cells, const std::string& masa) {
    if (!cells) return false;
    for (const auto& cell : *cells)
        if (!sel_sesuai_masa(cell, masa)) return false;
    return true;
}

}  // namespace pellum::modules
