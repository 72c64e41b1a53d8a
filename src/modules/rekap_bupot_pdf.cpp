#include "modules/rekap_bupot_pdf.h"

#include <string>
#include <vector>

#include "modules/recap_numbers.h"
#include "modules/recap_run.h"
#include "modules/recap_slip_name.h"
#include "text/pattern.h"
#include "text/whitespace.h"

namespace pellum::modules {

const std::array<std::string_view, 21> kolom_rapi_bupot = {
    "NAMA_FILE_SUMBER", "NOMOR", "MASA PAJAK", "STATUS BUPOT", "A_NPWP_NIK", "A_NAMA", "A_NITKU",
    "B_JENIS_FASILITAS", "B_JENIS_PPH", "B_KODE_OBJEK", "B_OBJEK_PAJAK", "B_DPP_RP", "B_TARIF_PERSEN",
    "B_PPH_RP", "B_JENIS_DOKUMEN", "B_NOMOR_DOKUMEN", "B_TANGGAL_DOKUMEN", "C_NPWP_NIK", "C_NAMA_PEMOTONG",
    "C_TANGGAL", "C_NAMA_PENANDATANGAN"};

namespace {

using text::Case;

// The header is the slip's first 1500 characters.
constexpr std::size_t header_length = 1500;

// One record key and the pattern whose group 1 is its value.
struct FieldPattern {
    std::string_view key;
    std::string_view pattern;
};

// Group 1 of a case-insensitive search, cleaned; empty without a match.
std::string cleaned_group(std::string_view subject, std::string_view pattern) {
    if (auto m = text::cached(pattern, Case::insensitive).search(subject)) return bersihkan_spasi(m->group(1));
    return {};
}

// Each key is set even when the section is empty or the pattern fails; the value is then an empty
// string.
void read_fields(RecapRecord& data, std::string_view section, std::initializer_list<FieldPattern> fields) {
    for (const auto& f : fields) data[std::string(f.key)] = cleaned_group(section, f.pattern);
}

// The views start out empty, so a section whose heading is absent reads as having no fields.
struct Sections {
    std::string_view a, b, c;
};

// Section A runs from heading A to heading B, B to heading C, C to a further C;
// nothing after a repeated heading A is used.
Sections split_sections(std::string_view teks) {
    Sections s;
    const auto after_a = text::cached("A\\.\\s*IDENTITAS WAJIB PAJAK", Case::insensitive).split(teks);
    // Fewer than two pieces means that the heading did not occur. Without heading A all three
    // sections stay empty, even if B and C are there.
    if (after_a.size() < 2) return s;
    const auto after_b = text::cached("B\\.\\s*PEMOTONGAN DAN/ATAU PEMUNGUTAN", Case::insensitive).split(after_a[1]);
    s.a = after_b[0];
    // Without heading B, section A keeps all the text after its heading; without heading C,
    // section B does the same.
    if (after_b.size() < 2) return s;
    const auto after_c = text::cached("C\\.\\s*IDENTITAS PEMOTONG", Case::insensitive).split(after_b[1]);
    s.b = after_c[0];
    if (after_c.size() > 1) s.c = after_c[1];
    return s;
}

// Expects code, description, base, rate and tax in that order: "12-345-67 Jasa 1.000.000 2 20.000"
// gives base 1000000, rate "2" and tax 20000. The description is matched lazily, so it ends at the
// first place where three number runs follow. The rate stays text, while both amounts become
// numbers.
void read_tax_object_row(RecapRecord& data, std::string_view bagian_b) {
    const auto& row = text::cached("(\\d{2}-\\d{3}-\\d{2})\\s+(.*?)\\s+([\\d\\.,]+)\\s+([\\d\\.,]+)\\s+([\\d\\.,]+)");
    if (auto m = row.search(bagian_b)) {
        data["B_KODE_OBJEK"] = bersihkan_spasi(m->group(1));
        data["B_OBJEK_PAJAK"] = bersihkan_spasi(m->group(2));
        data["B_DPP_RP"] = as_value(ubah_ke_angka(m->group(3)));
        data["B_PPH_RP"] = as_value(ubah_ke_angka(m->group(5)));
        data["B_TARIF_PERSEN"] = bersihkan_spasi(m->group(4));
    } else {
        // The defaults keep the types of the matched case: text for code, description and rate,
        // whole 0 for the amounts.
        data["B_KODE_OBJEK"] = std::string();
        data["B_OBJEK_PAJAK"] = std::string();
        data["B_DPP_RP"] = std::int64_t{0};
        data["B_TARIF_PERSEN"] = std::string();
        data["B_PPH_RP"] = std::int64_t{0};
    }
}

// The signer's name, cut where the slip's closing statement begins on the same line.
std::string penandatangan(std::string_view bagian_c) {
    auto m = text::cached("NAMA PENANDATANGAN\\s*[:;]\\s*([^\\n]+)", Case::insensitive).search(bagian_c);
    if (!m) return {};
    const auto& stop = text::cached("(?:Bukti Potong ini|Dengan ini saya|Pemberitahuan)", Case::insensitive);
    // Piece 0 is what stands before the first closing phrase, or the whole line when none occurs.
    return bersihkan_spasi(stop.split(m->group(1))[0]);
}

}  // namespace

RecapRecord ekstrak_data_dari_teks(std::string_view teks_pdf, std::string_view nama_file) {
    std::string masa_pajak, nomor, status;
    if (!nama_file.empty()) {
        const auto parts = slip_name_parts(nama_file);
        if (parts.size() >= 3) {
            masa_pajak = text::trim(parts[0]);
            nomor = text::trim(parts[1]);
        }
        // "Januari 2025 - 2501ABC - NORMAL - NAMA.pdf" gives the status "NORMAL". When the third
        // part is no known status, it is left alone and the header is searched instead.
        if (parts.size() >= 4 && is_slip_status(parts[2])) status = text::trim(parts[2]);
    }
    // The separators in these patterns are optional, so they match loosely; the limit keeps them
    // from reaching similar labels further down the slip.
    const std::string_view header = text::first_chars(teks_pdf, header_length);
    if (nomor.empty()) nomor = cleaned_group(header, "NOMOR\\s*[:;]?\\s*([A-Za-z0-9\\-/]+)");
    if (masa_pajak.empty()) masa_pajak = cleaned_group(header, "MASA PAJAK\\s*[:;]?\\s*([A-Za-z]+\\s+\\d{4})");
    if (status.empty()) status = cleaned_group(header, "STATUS BUKTI PEMOTONGAN[^:]*[:;]?\\s*([^\\n]+)");

    RecapRecord data;
    data["MASA PAJAK"] = masa_pajak;
    data["NOMOR"] = nomor;
    data["STATUS BUPOT"] = status;

    const Sections s = split_sections(teks_pdf);
    // Patterns ending in [^\n]+ take the rest of the line after the colon or semicolon.
    read_fields(data, s.a,
                {{"A_NPWP_NIK", "NPWP\\s*/\\s*NIK\\s*[:;]\\s*([^\\n]+)"},
                 {"A_NAMA", "NAMA\\s*[:;]\\s*([^\\n]+)"},
                 {"A_NITKU", "NOMOR IDENTITAS TEMPAT KEGIATAN USAHA[^:]*[:;]\\s*([^\\n]+)"}});
    // Searching only section B makes "Tanggal" the document's date; the same label in section C
    // fills C_TANGGAL.
    read_fields(data, s.b,
                {{"B_JENIS_FASILITAS", "Jenis Fasilitas\\s*[:;]\\s*([^\\n]+)"},
                 {"B_JENIS_PPH", "Jenis PPh\\s*[:;]\\s*([^\\n]+)"},
                 {"B_JENIS_DOKUMEN", "Jenis Dokumen\\s*[:;]\\s*([^\\n]+)"},
                 {"B_TANGGAL_DOKUMEN", "Tanggal\\s*[:;]\\s*([^\\n]+)"},
                 {"B_NOMOR_DOKUMEN", "Nomor Dokumen\\s*[:;]\\s*([^\\n]+)"}});
    read_tax_object_row(data, s.b);
    read_fields(data, s.c,
                {{"C_NPWP_NIK", "NPWP\\s*/\\s*NIK\\s*[:;]\\s*([^\\n]+)"},
                 {"C_NAMA_PEMOTONG", "NAMA PEMOTONG[^:]*[:;]\\s*([^\\n]+)"},
                 {"C_TANGGAL", "TANGGAL\\s*[:;]\\s*([^\\n]+)"}});
    data["C_NAMA_PENANDATANGAN"] = penandatangan(s.c);
    return data;
}

}  // namespace pellum::modules

namespace pellum::modules {

void jalankan_rekap_pdf_bupot(const std::filesystem::path& folder_path, const std::function<void()>& callback_finish) {
    jalankan_rekap_pdf_bupot(folder_path, callback_finish, {});
}

void jalankan_rekap_pdf_bupot(const std::filesystem::path& folder_path, const std::function<void()>& callback_finish,
                              const std::set<std::filesystem::path>& leave_out) {
    static const RecapKind kind{
        .start_line = "Misi: Rekap PDF Bupot Pihak Lain ke Excel",
        .slips_read = "Bukti Potong",
        .scanning = "Scanning PDF ke-",
        .done_heading = "Rekap Bupot PDF berhasil!",
        .final_progress = "Misi Rekap Bupot PDF Selesai.",
        .workbook_prefix = "REKAP_BUPOT_PDF_",
        .columns = kolom_rapi_bupot,
        .extract = [](std::string_view teks, std::string_view nama) { return ekstrak_data_dari_teks(teks, nama); },
        .run_sets_file_name = true,
    };
    run_recap(kind, folder_path, callback_finish, leave_out);
}

}  // namespace pellum::modules
