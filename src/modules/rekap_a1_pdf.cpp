#include "modules/rekap_a1_pdf.h"

#include <optional>
#include <string>
#include <vector>

#include "modules/recap_numbers.h"
#include "modules/recap_run.h"
#include "modules/recap_slip_name.h"
#include "text/pattern.h"
#include "text/whitespace.h"

namespace pellum::modules {

// These names must match the record keys letter for letter, since the workbook looks each column
// up by name and silently leaves out one that no record has.
const std::array<std::string_view, 34> kolom_rapi_a1 = {
    "NAMA_FILE_SUMBER", "NOMOR_BUPOT", "MASA_PAJAK", "A_NIK_NPWP", "A_NAMA", "A_STATUS_PTKP", "A_POSISI",
    "B1_GAJI_PENSIUN", "B2_TUNJANGAN_PPH", "B3_TUNJANGAN_LAIN", "B4_HONORARIUM", "B5_PREMI_ASURANSI",
    "B6_NATURA", "B7_BONUS_THR", "B8_TOTAL_BRUTO", "B9_BIAYA_JABATAN", "B10_IURAN_PENSIUN",
    "B11_ZAKAT_SUMBANGAN", "B12_TOTAL_PENGURANGAN", "B13_PENGHASILAN_NETO", "B14_NETO_SEBELUMNYA",
    "B15_NETO_SETAHUN", "B16_PTKP", "B17_PKP_SETAHUN", "B18_PPH21_ATAS_PKP", "B19_PPH21_TERUTANG",
    "B20_PPH21_POTONGAN_SEBELUMNYA", "B21_PPH21_TERUTANG_BUPOT_INI", "B22_PPH21_DTP",
    "B23_PPH21_KURANG_LEBIH_POTONG", "C_NPWP_PEMOTONG", "C_NAMA_PEMOTONG", "C_TANGGAL_BUPOT",
    "C_NAMA_PENANDATANGAN"};

namespace {

using text::Case;

// Amount keys of table rows 1 to 22; row 23 is signed and read apart.
constexpr std::array<std::string_view, 22> unsigned_rows = {
    "B1_GAJI_PENSIUN", "B2_TUNJANGAN_PPH", "B3_TUNJANGAN_LAIN", "B4_HONORARIUM", "B5_PREMI_ASURANSI",
    "B6_NATURA", "B7_BONUS_THR", "B8_TOTAL_BRUTO", "B9_BIAYA_JABATAN", "B10_IURAN_PENSIUN",
    "B11_ZAKAT_SUMBANGAN", "B12_TOTAL_PENGURANGAN", "B13_PENGHASILAN_NETO", "B14_NETO_SEBELUMNYA",
    "B15_NETO_SETAHUN", "B16_PTKP", "B17_PKP_SETAHUN", "B18_PPH21_ATAS_PKP", "B19_PPH21_TERUTANG",
    "B20_PPH21_POTONGAN_SEBELUMNYA", "B21_PPH21_TERUTANG_BUPOT_INI", "B22_PPH21_DTP"};

// Group 1 of the first pattern that matches, trimmed; nothing when none does.
std::optional<std::string> first_group(std::string_view subject, std::string_view pattern, Case c = Case::insensitive) {
    if (auto m = text::cached(pattern, c).search(subject)) return std::string(text::trim(m->group(1)));
    return std::nullopt;
}

// Blank lines are dropped, so "the next two lines" in later searches means the next two with
// content.
std::vector<std::string> stripped_lines(std::string_view teks) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The last round sets start past teks.size(), which ends the loop even when the text has no
    // final line break.
    while (start <= teks.size()) {
        std::size_t end = teks.find('\n', start);
        if (end == std::string_view::npos) end = teks.size();
        const std::string_view line = text::trim(teks.substr(start, end - start));
        if (!line.empty()) lines.emplace_back(line);
        start = end + 1;
    }
    return lines;
}

bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

std::string posisi(std::string_view teks_pdf, const std::vector<std::string>& lines) {
    if (auto m = text::cached("A\\.6\\s*Posisi[\\s\\n]+([^\\n]+)", Case::insensitive).search(teks_pdf)) {
        // Item A.7 may stand on the same line: "STAF A.7 ..." is cut to "STAF".
        const std::string cut = text::cached("A\\.7.*$", Case::insensitive).replace_all(m->group(1), "");
        return bersihkan_spasi(text::trim(cut));
    }
    // Reached when the pattern fails, for instance when a colon directly follows "Posisi". The
    // value is then the line after the label, unless that is another "A." item; with several label
    // lines the last one counts.
    std::string found;
    // Writing i + 1 < size instead of i < size - 1 matters for an empty list, where the
    // subtraction would wrap around.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        if (contains(lines[i], "A.6 Posisi") && !starts_with(lines[i + 1], "A.")) found = lines[i + 1];
    return found;
}

// Tries the number after its printed label, then between the C.1 and C.2 marks, then right after
// the section heading. The last attempt uses the collapsed text because the heading's words are
// matched with single blanks and may be broken over lines in the raw text.
std::string npwp_pemotong(std::string_view teks_pdf, std::string_view teks_bersih_all) {
    if (auto v = first_group(teks_pdf, "C\\.1\\s+NPWP/NIK\\s+(\\d{15,16})")) return *v;
    if (auto v = first_group(teks_pdf, "C\\.1[\\s\\n]+([0-9]{15,16})[\\s\\n]+C\\.2")) return *v;
    return first_group(teks_bersih_all, "IDENTITAS PEMOTONG PPh\\s+C\\.1\\s+(\\d{15,16})").value_or("");
}

std::string tanggal_bupot(std::string_view teks_pdf, std::string_view teks_bersih_all) {
    if (auto v = first_group(teks_pdf, "Tanggal\\s*:\\s*(\\d{1,2}\\s+[A-Za-z]+\\s+\\d{4})")) return *v;
    // Without a labelled date, one that closes the whole text is taken: "... 31 Desember 2024" at
    // the very end gives "31 Desember 2024". Collapsing has made the text one line, so $ cannot
    // match at an inner line break.
    return first_group(teks_bersih_all, "(\\d{1,2}\\s+[A-Za-z]+\\s+\\d{4})\\s*$", Case::sensitive).value_or("");
}

// The first line after a "C.5" or "Nama Penandatangan" line (of the next two) that is not
// another item or the statement; empty when no marker line has one.
std::string penandatangan(const std::vector<std::string>& lines) {
    for (std::size_t idx = 0; idx < lines.size(); ++idx) {
        if (!contains(lines[idx], "C.5") && !contains(lines[idx], "Nama Penandatangan")) continue;
        for (std::size_t k = 1; k <= 2 && idx + k < lines.size(); ++k) {
            const std::string_view candidate = text::trim(lines[idx + k]);
            // Another C item or the statement does not end the look-ahead; the second line is
            // still tried.
            if (candidate.empty() || starts_with(candidate, "C.") || contains(candidate, "Pernyataan")) continue;
            std::string without_colons;
            for (char c : candidate)
                if (c != ':') without_colons += c;
            const std::string_view name = text::trim(without_colons);
            if (!name.empty()) return std::string(name);
            break;  // a line of colons only: try the next marker line
        }
    }
    return {};
}

}  // namespace

RecapRecord ekstrak_data_a1(std::string_view teks_pdf, std::string_view nama_file) {
    const std::string teks_bersih_all = bersihkan_spasi(teks_pdf);
    const std::vector<std::string> lines = stripped_lines(teks_pdf);

    RecapRecord data;
    data["NAMA_FILE_SUMBER"] = std::string(nama_file);
    std::string masa_pajak, nomor_bupot, nama_wp;
    if (!nama_file.empty()) {
        const auto parts = slip_name_parts(nama_file);
        // "Januari 2025 - 2501ABC - NAMA.pdf" gives period, number and name. With fewer than three
        // parts nothing is taken from the name, and the searches below fill in period and number.
        if (parts.size() >= 3) {
            masa_pajak = text::trim(parts[0]);
            nomor_bupot = text::trim(parts[1]);
            nama_wp = text::trim(parts[2]);
        }
    }
    if (nomor_bupot.empty())
        nomor_bupot = first_group(teks_pdf, "NOMOR BUKTI PEMOTONGAN[\\s\\n]+([A-Za-z0-9]+)").value_or("");
    if (masa_pajak.empty())
        masa_pajak = first_group(teks_pdf, "PERIODE PENGHASILAN[\\s\\n]+([\\d\\-]+)").value_or("");
    data["MASA_PAJAK"] = masa_pajak;
    data["NOMOR_BUPOT"] = nomor_bupot;
    // This key is not among kolom_rapi_a1, so it stays in the record and gets no column; its value
    // also serves as the fallback for A_NAMA.
    data["NAMA_WP"] = nama_wp;

    data["A_NIK_NPWP"] =
        first_group(teks_pdf, "(?:IDENTITAS PENERIMA PENGHASILAN|NORMAL)[\\s\\n]+(\\d{15,16})").value_or("");
    if (auto m = text::cached("Nama[\\s\\n]*:\\s*([^\\n\\r]+)", Case::insensitive).search(teks_pdf))
        data["A_NAMA"] = bersihkan_spasi(m->group(1));
    else
        data["A_NAMA"] = nama_wp;
    auto ptkp = first_group(teks_pdf, "Status\\s*PTKP[\\s\\n]+([A-Z0-9/]+)");
    // Without a labelled status, a code right after the sex is accepted: two letters and a digit
    // as in "TK0", or one letter and a digit as in "K1".
    if (!ptkp) ptkp = first_group(teks_pdf, "(?:Pria|Wanita)[\\s\\n]+([A-Z]{2}\\d|[A-Z]\\d)");
    data["A_STATUS_PTKP"] = ptkp.value_or("");
    data["A_POSISI"] = posisi(teks_pdf, lines);

    // The position in unsigned_rows is the table row less one: index 15, B16_PTKP, reads row "16".
    // Reordering that array would put amounts under the wrong keys.
    for (std::size_t row = 0; row < unsigned_rows.size(); ++row)
        data[std::string(unsigned_rows[row])] = as_value(ambil_nominal_tabel(std::to_string(row + 1), lines));
    // Row 23 can be negative, so it needs the reader that keeps the sign: "(500)" becomes -500,
    // where the other reader's patterns do not accept parentheses.
    data["B23_PPH21_KURANG_LEBIH_POTONG"] = as_value(ambil_nominal_tabel_minus("23", lines));

    data["C_NPWP_PEMOTONG"] = npwp_pemotong(teks_pdf, teks_bersih_all);
    std::string nama_pemotong;
    // The name is what follows the first hyphen after NITKU, up to the end of the line.
    if (auto m = text::cached("NITKU.*?-\\s*([^\\n]+)", Case::insensitive).search(teks_pdf))
        nama_pemotong = bersihkan_spasi(m->group(1));
    data["C_NAMA_PEMOTONG"] = nama_pemotong;
    data["C_TANGGAL_BUPOT"] = tanggal_bupot(teks_pdf, teks_bersih_all);
    const std::string signer = penandatangan(lines);
    // Without a signer's line, the withholder's own name fills the field.
    data["C_NAMA_PENANDATANGAN"] = signer.empty() ? nama_pemotong : signer;
    return data;
}

}  // namespace pellum::modules

namespace pellum::modules {

void jalankan_rekap_pdf_a1(const std::filesystem::path& folder_path, const std::function<void()>& callback_finish) {
    jalankan_rekap_pdf_a1(folder_path, callback_finish, {});
}

void jalankan_rekap_pdf_a1(const std::filesystem::path& folder_path, const std::function<void()>& callback_finish,
                           const std::set<std::filesystem::path>& leave_out) {
    static const RecapKind kind{
        .start_line = "Misi: Rekap PDF 1721-A1 ke Excel",
        .slips_read = "Formulir 1721-A1",
        .scanning = "Scanning PDF A1 ke-",
        .done_heading = "Rekap PDF 1721-A1 berhasil!",
        .final_progress = "Misi Rekap PDF 1721-A1 Selesai.",
        .workbook_prefix = "REKAP_1721_A1_",
        .columns = kolom_rapi_a1,
        .extract = [](std::string_view teks, std::string_view nama) { return ekstrak_data_a1(teks, nama); },
        .run_sets_file_name = false,
    };
    run_recap(kind, folder_path, callback_finish, leave_out);
}

}  // namespace pellum::modules
