/*
 * Turns amounts written with points between thousands and a comma before the decimals into Angka
 * values, and finds such amounts in the lines of a numbered table. Text is first rewritten into
 * the plain form read_number accepts, and that function settles whole or fractional. Both table
 * readers run the same search, read_table_row, and differ only in the TableReader they hand it.
 * Unreadable and missing amounts both come back as whole 0, so a caller cannot tell them from a
 * written zero.
 */
#include "modules/recap_numbers.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "text/pattern.h"
#include "text/whitespace.h"

namespace pellum::modules {
namespace {

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// An optional sign, then digits with at most one point and at least one digit.
// Whole numbers past 64 bits become fractional; a value past the double range is unreadable.
std::optional<Angka> read_number(std::string_view s) {
    bool negative = false;
    // The sign is taken off by hand because std::from_chars does not accept a leading plus.
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    std::size_t digits = 0, points = 0;
    for (char c : s) {
        if (is_ascii_digit(c)) ++digits;
        else if (c == '.') ++points;
        else return std::nullopt;
    }
    if (digits == 0 || points > 1) return std::nullopt;
    const char* first = s.data();
    const char* last = s.data() + s.size();
    if (points == 0) {
        std::int64_t whole = 0;
        const auto [end, ec] = std::from_chars(first, last, whole);
        // Only digits were parsed, so whole is at least 0 and negating it cannot overflow.
        if (ec == std::errc() && end == last) return Angka(negative ? -whole : whole);
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
    return Angka(negative ? -value : value);
}

bool contains_point(std::string_view s) { return s.find('.') != std::string_view::npos; }

std::string replaced(std::string_view s, char from, char to) {
    std::string out(s);
    for (char& c : out)
        if (c == from) c = to;
    return out;
}

std::string without(std::string_view s, char gone) {
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (c != gone) out += c;
    return out;
}

// Keeps a whole number whole and a fractional one fractional, as the text had it.
Angka read_as_written(const std::string& normalised) {
    auto value = read_number(normalised);
    if (!value) return std::int64_t{0};
    if (contains_point(normalised) && std::holds_alternative<std::int64_t>(*value))
        return static_cast<double>(std::get<std::int64_t>(*value));
    return *value;
}

// The number must follow a line start, white space or a quote, and its point must be followed by
// white space, a quote or the line end. For row 1, neither "21." nor "1.500" counts as a label.
std::string row_label_pattern(std::string_view nomor_urut) {
    return "(?:^|\\s|\\\")\\Q" + std::string(nomor_urut) + "\\E\\.(?:\\s|$|\\\")";
}

// A label standing last on its line looks like an amount: in "Gaji 1." the end-of-line pattern
// would take "1." and yield 1.
bool ends_with_row_label(std::string_view line, std::string_view nomor_urut) {
    const std::string label = std::string(nomor_urut) + ".";
    const std::string_view stripped = text::trim(line);
    return stripped.size() >= label.size() && stripped.substr(stripped.size() - label.size()) == label;
}

struct TableReader {
    std::string_view amount_at_end;
    std::string_view whole_amount_line;
    bool trailing_run_in_look_ahead;
    Angka (*convert)(std::string_view);
};

// The first label line that yields an amount wins. One with no amount on it or on the next two
// lines is passed over, and the search goes on to a later label line.
Angka read_table_row(const TableReader& reader, std::string_view nomor_urut, const std::vector<std::string>& lines) {
    const auto& label = text::cached(row_label_pattern(nomor_urut));
    const auto& at_end = text::cached(reader.amount_at_end);
    const auto& whole_line = text::cached(reader.whole_amount_line);
    const auto& letters = text::cached("[A-Za-z]");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (!label.found_in(line)) continue;
        if (auto m = at_end.search(line); m && !ends_with_row_label(line, nomor_urut))
            return reader.convert(m->group(1));
        for (std::size_t k = 1; k <= 2 && i + k < lines.size(); ++k) {
            const std::string_view next = text::trim(lines[i + k]);
            if (whole_line.found_in(next)) return reader.convert(next);
            if (!reader.trailing_run_in_look_ahead) continue;
            // A line with letters is not taken for an amount here; "1.000 2.000" is, and gives its
            // last run, 2000.
            if (auto m = at_end.search(next); m && !letters.found_in(next)) return reader.convert(m->group(1));
        }
    }
    return std::int64_t{0};
}

}  // namespace

std::string bersihkan_spasi(std::string_view teks) {
    if (teks.empty()) return {};
    return std::string(text::trim(text::cached("\\s+").replace_all(teks, " ")));
}

Angka ubah_ke_angka(std::string_view teks) {
    if (teks.empty()) return std::int64_t{0};
    // Points must go before the comma becomes one, or the decimal mark would be lost: "1.250,5"
    // turns into "1250,5", then "1250.5". Two commas leave two points, which reads as 0.
    return read_as_written(replaced(without(bersihkan_spasi(teks), '.'), ',', '.'));
}

Angka ubah_ke_angka_minus(std::string_view teks) {
    if (teks.empty()) return std::int64_t{0};
    const std::string collapsed = bersihkan_spasi(teks);
    // The sign has to be looked up before the next step strips it.
    const bool negative = collapsed.find_first_of("-(") != std::string::npos;
    const std::string digits = replaced(text::cached("[^\\d,]").replace_all(collapsed, ""), ',', '.');
    const Angka value = read_as_written(digits);
    if (!negative) return value;
    return std::visit([](auto v) { return Angka(v < 0 ? v : -v); }, value);
}

Angka ambil_nominal_tabel(std::string_view nomor_urut, const std::vector<std::string>& daftar_baris) {
    static const TableReader reader{"([\\d\\.,]+)\\s*$", "^[\\d\\.,]+$", true, ubah_ke_angka};
    return read_table_row(reader, nomor_urut, daftar_baris);
}

Angka ambil_nominal_tabel_minus(std::string_view nomor_urut, const std::vector<std::string>& daftar_baris) {
    static const TableReader reader{"([-\\d\\.,\\(\\)]+)\\s*$", "^[-\\d\\.,\\(\\)]+$", false, ubah_ke_angka_minus};
    return read_table_row(reader, nomor_urut, daftar_baris);
}

}  // namespace pellum::modules
