/*
 * Compares what the pre-populated list shows with what was chosen. One call reads the period and
 * year text of the listed rows from the page; the other functions work on plain text, turning
 * cells into month names and reporting the first row outside the choice or the chosen months that
 * are lacking. The comparing functions return an empty string when nothing is wrong, and otherwise
 * text fit for a message. Nothing is kept between calls except the fixed month list.
 */
#include "modules/prepop_filter_check.h"

#include <algorithm>
#include <cctype>


namespace pellum::modules::excel_prepop {
namespace {


std::string lower(std::string_view text) {
    std::string out(text);
    // The character is taken as unsigned because tolower is undefined for negative values, which
    // bytes above 127 can be in a plain char.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

bool is_letter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// `word` stands in `text` as a word of its own, not inside a longer one.
bool has_word(const std::string& text, const std::string& word) {
    // The search goes on one character further after a match inside a longer word: in "meiosis
    // mei" the match at 0 is followed by a letter, the one at 8 counts. Digits are no letters, so
    // "mei2025" counts too.
    for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const bool starts = at == 0 || !is_letter(text[at - 1]);
        const auto end = at + word.size();
        if (starts && (end == text.size() || !is_letter(text[end]))) return true;
    }
    return false;
}

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return "";
    return std::string(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
}

bool only_digits(const std::string& text) {
    // The empty test is needed because all_of is true for an empty range, and an empty text must
    // not reach stoi.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

}  // namespace

// The order matters: month number n stands at index n - 1.
const std::vector<std::string>& semua_bulan() {
    static const std::vector<std::string> all{"Januari", "Februari", "Maret",     "April",   "Mei",      "Juni",
                                              "Juli",    "Agustus",  "September", "Oktober", "November", "Desember"};
    return all;
}

std::vector<std::string> bulan_dalam_teks(std::string_view teks) {
    const auto& kBulan = semua_bulan();
    const auto text = lower(teks);
    const auto bare = trimmed(text);
    std::vector<std::string> found;
    // Walks the calendar and not the text, so "Maret, Januari" gives Januari before Maret, and a
    // month named twice is listed once.
    for (std::size_t m = 0; m < kBulan.size(); ++m) {
        if (has_word(text, lower(kBulan[m]))) found.push_back(kBulan[m]);
    }
    // Numbers are read only when no name was found. "03" gives 3 and so index 2, Maret; "00" and
    // "13" give nothing, and the length limit keeps a year such as "2025" out.
    if (found.empty() && only_digits(bare) && bare.size() <= 2) {
        const int n = std::stoi(bare);
        if (n >= 1 && n <= 12) found.push_back(kBulan[static_cast<std::size_t>(n - 1)]);
    }
    return found;
}

std::vector<PeriodeBaris> _baca_periode_baris(portal::BrowserSession& driver) {
    // One script reads the whole table, so the rows belong to the same moment. A cell yields its
    // last non-empty line, a missing cell yields an empty string, and rows with two cells or fewer
    // are dropped.
    const auto shown = driver.execute(R"(
        const rows = Array.from(document.querySelectorAll('tbody tr'));
        if (!rows.length) return [];
        const table = rows[0].closest('table');
        const heads = table && table.tHead ? Array.from(table.tHead.rows[0].cells) : [];
        const column = function (word, fallback) {
          for (let i = 0; i < heads.length; i++)
            if (heads[i].textContent.trim().toLowerCase().indexOf(word) === 0) return i;
          return fallback;
        };
        const masa = column('masa', 6), tahun = column('tahun', 7);
        const text = function (cell) {
          if (!cell) return '';
          const lines = cell.innerText.split('\n').map(function (l) { return l.trim(); }).filter(Boolean);
          return lines.length ? lines[lines.length - 1] : '';
        };
        return rows.filter(function (r) { return r.cells.length > 2; })
          .map(function (r) { return [text(r.cells[masa]), text(r.cells[tahun])]; });)");
    std::vector<PeriodeBaris> rows;
    for (const auto& row : shown) rows.push_back({row.at(0).get<std::string>(), row.at(1).get<std::string>()});
    return rows;
}

std::string baris_di_luar_filter(const std::vector<PeriodeBaris>& rows, const std::vector<std::string>& bulan,
                                 std::string_view tahun) {
    for (const auto& row : rows) {
        // A cell may name several months, and each must be among the chosen ones. A cell without a
        // month gives an empty list and passes.
        for (const auto& month : bulan_dalam_teks(row.masa)) {
            if (std::find(bulan.begin(), bulan.end(), month) == bulan.end())
                return "tabel memuat baris masa " + month;
        }
        const auto year = trimmed(row.tahun);
        // Only a four-digit value is compared, so an empty or otherwise written cell is no ground
        // for refusal.
        if (only_digits(year) && year.size() == 4 && year != tahun) return "tabel memuat baris tahun " + year;
    }
    return "";
}

// Keeps the order of `bulan`: Januari and Maret against Maret alone gives "Januari". Extra months
// in `terpilih` are not reported.
std::string bulan_hilang(const std::vector<std::string>& bulan, const std::vector<std::string>& terpilih) {
    std::vector<std::string> missing;
    for (const auto& month : bulan) {
        if (std::find(terpilih.begin(), terpilih.end(), month) == terpilih.end()) missing.push_back(month);
    }
    return joined(missing);
}

}  // namespace pellum::modules::excel_prepop
