/*
 * Lays out two kinds of Indonesian tax slip as lines of text runs, each with its distance from the
 * left edge. The values come from the slip structs and the labels are fixed here, so a test can
 * change a field and know where it is printed. The result goes to write_pdf as one page, where the
 * index of a line sets its height; an empty line therefore moves all that follows down by one
 * step.
 */
#include "slips.h"

namespace pellum::test {
namespace {

// Points from the left edge, shared by both forms.
constexpr float left = 40, value_x = 350, colon_x = 340;

// Label, colon and value are three separate runs, so the colon stands in its own column and is not
// part of either text.
TextLine labelled(const std::string& label, const std::string& value) {
    return {{left, label}, {colon_x, ":"}, {value_x, value}};
}

// The index ties a label to its amount: entry 0 is row 1 of the form and goes with amounts[0].
// Both arrays hold 23 entries and must keep the same order.
const std::array<const char*, 23> a1_row_labels = {
    "GAJI/PENSIUN ATAU THT/JHT",
    "TUNJANGAN PPh",
    "TUNJANGAN LAINNYA, UANG LEMBUR DAN SEBAGAINYA",
    "HONORARIUM DAN IMBALAN LAIN SEJENISNYA",
    "PREMI ASURANSI YANG DIBAYAR PEMBERI KERJA",
    "NATURA DAN KENIKMATAN YANG DIKENAKAN PPh PASAL 21",
    "TANTIEM, BONUS, GRATIFIKASI, JASA PRODUKSI DAN THR",
    "JUMLAH PENGHASILAN BRUTO (1 S.D. 7)",
    "BIAYA JABATAN/BIAYA PENSIUN",
    "IURAN TERKAIT PENSIUN ATAU HARI TUA",
    "ZAKAT/SUMBANGAN KEAGAMAAN YANG BERSIFAT WAJIB",
    "JUMLAH PENGURANGAN (9 S.D. 11)",
    "PENGHASILAN NETO (8 - 12)",
    "PENGHASILAN NETO MASA SEBELUMNYA",
    "PENGHASILAN NETO SETAHUN/DISETAHUNKAN",
    "PENGHASILAN TIDAK KENA PAJAK (PTKP)",
    "PENGHASILAN KENA PAJAK SETAHUN/DISETAHUNKAN",
    "PPh PASAL 21 ATAS PENGHASILAN KENA PAJAK SETAHUN",
    "PPh PASAL 21 TERUTANG",
    "PPh PASAL 21 YANG TELAH DIPOTONG SEBELUMNYA",
    "PPh PASAL 21 TERUTANG PADA BUKTI PEMOTONGAN INI",
    "PPh PASAL 21 DITANGGUNG PEMERINTAH (DTP)",
    "PPh PASAL 21 KURANG (LEBIH) DIPOTONG",
};

}  // namespace

// The layout is uneven on purpose for a reader: some values follow a colon, others only a gap, and
// the NIK stands on a line without any label. Address and gender are fixed texts, not fields of
// the slip. The 46 lines put the last baseline 630 points below the first, which still fits on an
// A4 page.
PageLines a1_lines(const A1Slip& s) {
    PageLines lines = {
        {{left, "KEMENTERIAN KEUANGAN REPUBLIK INDONESIA"}, {420, "FORMULIR 1721 - A1"}},
        {{left, "BUKTI PEMOTONGAN PAJAK PENGHASILAN PASAL 21 BAGI PEGAWAI TETAP"}},
        {{left, "NOMOR BUKTI PEMOTONGAN"}, {value_x, s.nomor}},
        {{left, "PERIODE PENGHASILAN"}, {value_x, s.periode}},
        {},
        {{left, "A. IDENTITAS PENERIMA PENGHASILAN"}},
        {{left, s.nik}},
        labelled("A.2 Nama", s.nama),
        labelled("A.3 Alamat", "JL. MERDEKA NO. 10 BANDUNG"),
        labelled("A.4 Jenis Kelamin", "Pria"),
        {{left, "A.5 Status PTKP"}, {value_x, s.status_ptkp}},
        {{left, "A.6 Posisi"}, {value_x, s.posisi}},
        {},
        {{left, "B. RINCIAN PENGHASILAN DAN PENGHITUNGAN PPh PASAL 21"}},
    };
    // Number, label and amount are runs at 40, 60 and 460. Index 7 gives "8.", the gross total
    // label and, by default, "137.234.567,50".
    for (std::size_t row = 0; row < a1_row_labels.size(); ++row)
        lines.push_back({{left, std::to_string(row + 1) + "."}, {60, a1_row_labels[row]}, {460, s.amounts[row]}});
    // The C.2 line holds the NITKU and the withholder's name with a dash between them, and the
    // signer's name is printed on the line below its label.
    const std::vector<TextLine> tail = {
        {},
        {{left, "C. IDENTITAS PEMOTONG"}},
        {{left, "C.1 NPWP/NIK"}, {value_x, s.npwp_pemotong}},
        {{left, "C.2 NITKU"}, {300, s.nitku_pemotong}, {420, "-"}, {430, s.nama_pemotong}},
        labelled("C.3 Tanggal", s.tanggal),
        {{left, "C.4 Tanda Tangan"}},
        {{left, "C.5 Nama Penandatangan"}},
        {{left, s.penandatangan}},
        {{left, "Pernyataan: Dengan ini saya menyatakan bahwa isi bukti pemotongan ini benar."}},
    };
    lines.insert(lines.end(), tail.begin(), tail.end());
    return lines;
}

// The table's heading and its value row use the same five distances (40, 110, 300, 400, 470), so
// each value stands under its heading; change them together. The withholder's NITKU is not a field
// but its NPWP with six zeros added: "0987654321098765" gives "0987654321098765000000".
PageLines bupot_lines(const BupotSlip& s) {
    return {
        {{left, "BUKTI PEMOTONGAN/PEMUNGUTAN UNIFIKASI"}},
        {{left, "PPh PASAL 4 AYAT (2), 15, 22, 23 DAN 26"}},
        labelled("NOMOR", s.nomor),
        labelled("MASA PAJAK", s.masa),
        labelled("SIFAT PEMOTONGAN DAN/ATAU PEMUNGUTAN PPh", "TIDAK FINAL"),
        labelled("STATUS BUKTI PEMOTONGAN / PEMUNGUTAN", s.status),
        {},
        {{left, "A. IDENTITAS WAJIB PAJAK YANG DIPOTONG DAN/ATAU DIPUNGUT PPh"}},
        labelled("A.1 NPWP / NIK", s.npwp),
        labelled("A.2 NOMOR IDENTITAS TEMPAT KEGIATAN USAHA (NITKU)", s.nitku),
        labelled("A.3 NAMA", s.nama),
        {},
        {{left, "B. PEMOTONGAN DAN/ATAU PEMUNGUTAN PPh"}},
        labelled("B.1 Jenis Fasilitas", s.fasilitas),
        labelled("B.2 Jenis PPh", s.jenis_pph),
        {{left, "KODE OBJEK PAJAK"}, {110, "OBJEK PAJAK"}, {300, "DPP (Rp)"}, {400, "TARIF (%)"}, {470, "PPh (Rp)"}},
        {{left, s.kode_objek}, {110, s.objek}, {300, s.dpp}, {400, s.tarif}, {470, s.pph}},
        {{left, "B.7 Dokumen Dasar Bukti Pemotongan"}},
        labelled("Jenis Dokumen", s.jenis_dokumen),
        labelled("Tanggal", s.tanggal_dokumen),
        labelled("Nomor Dokumen", s.nomor_dokumen),
        {},
        {{left, "C. IDENTITAS PEMOTONG DAN/ATAU PEMUNGUT PPh"}},
        labelled("C.1 NPWP / NIK", s.npwp_pemotong),
        labelled("C.2 NOMOR IDENTITAS TEMPAT KEGIATAN USAHA (NITKU)", s.npwp_pemotong + "000000"),
        labelled("C.3 NAMA PEMOTONG DAN/ATAU PEMUNGUT PPh", s.nama_pemotong),
        labelled("C.4 TANGGAL", s.tanggal),
        labelled("C.5 NAMA PENANDATANGAN", s.penandatangan),
        {{left, "Dengan ini saya menyatakan bahwa Bukti Pemotongan/Pemungutan ini telah diisi dengan benar."}},
    };
}

}  // namespace pellum::test
