#pragma once
// The printed lines of a form 1721-A1 slip and of a withholding slip, with the
// values each field holds, so that a test can compare what the recap read.

#include <array>
#include <string>

#include "slip_pdf.h"

namespace pellum::test {

struct A1Slip {
    std::string nomor = "2500000123";
    std::string periode = "01-12";
    std::string nik = "0320123456789012";  // leading zero: must stay text
    std::string nama = "BUDI SANTOSO";
    std::string status_ptkp = "K/1";
    std::string posisi = "Manajer Keuangan";
    // Rows 1 to 23 of the amounts table as printed.
    std::array<std::string, 23> amounts = {
        "120.000.000", "0",           "6.000.000",  "0",          "1.234.567,50", "0",
        "10.000.000",  "137.234.567,50", "6.000.000", "2.400.000", "0",           "8.400.000",
        "128.834.567,50", "0",        "128.834.567,50", "63.000.000", "65.834.000", "3.292.000",
        "3.292.000",   "0",           "3.292.000",  "0",          "(500.000)"};
    std::string npwp_pemotong = "0012345678901234";
    std::string nitku_pemotong = "0012345678901234000000";
    std::string nama_pemotong = "PT MAJU JAYA ABADI";
    std::string tanggal = "31 Desember 2025";
    std::string penandatangan = "SITI AMINAH";
};

struct BupotSlip {
    std::string nomor = "2501ABC12";
    std::string masa = "Januari 2025";
    std::string status = "NORMAL";
    std::string npwp = "0123456789012345";
    std::string nitku = "0123456789012345000000";
    std::string nama = "CV SUMBER REJEKI";
    std::string fasilitas = "Tanpa Fasilitas";
    std::string jenis_pph = "Pasal 23";
    std::string kode_objek = "24-104-01";
    std::string objek = "Jasa Teknik";
    std::string dpp = "10.000.000";
    std::string tarif = "2";
    std::string pph = "200.000";
    std::string jenis_dokumen = "Faktur Pajak";
    std::string tanggal_dokumen = "15 Januari 2025";
    std::string nomor_dokumen = "010.000-25.00000001";
    std::string npwp_pemotong = "0987654321098765";
    std::string nama_pemotong = "PT MAJU JAYA ABADI";
    std::string tanggal = "31 Januari 2025";
    std::string penandatangan = "BUDI HARTONO";
};

PageLines a1_lines(const A1Slip& slip);
PageLines bupot_lines(const BupotSlip& slip);

}  // namespace pellum::test
