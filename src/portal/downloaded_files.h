#pragma once
// Downloads the browser saves into the output folder: clearing leftovers,
// cleaning name parts, and taking the PDF of one click under a name of our own.

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace pellum::portal {

// The full paths of the entries directly inside a folder, taken before a click.
using FolderSnapshot = std::set<std::filesystem::path>;
FolderSnapshot ambil_snapshot_folder(const std::filesystem::path& folder);

// Deletes partial downloads (*.tmp, then *.crdownload) that the browser has
// given up: files no process holds open and that have not changed for a few
// seconds. A download still being written is left alone.
void hapus_file_sampah(const std::filesystem::path& folder);

// A text from the portal as a file-name part: "/" and "\" become "-", the
// characters < > : " | ? * are dropped, a run of tabs and line breaks becomes
// one blank, blanks at both ends trimmed.
// "TanpaData" for an empty text or none.
std::string bersihkan_nama_file(std::string_view teks);
std::string bersihkan_nama_file(const std::optional<std::string>& teks);

// False when the PDF's text can be read and does not hold `nomor` (compared as
// the download ledger compares record numbers); a file whose text cannot be read
// tells nothing against it.
bool pdf_memuat_nomor(const std::filesystem::path& file, std::string_view nomor);

// The failure text when a new PDF may be this click's or an earlier click's and
// its text does not tell: it is left under the browser's name.
inline constexpr std::string_view kFileTidakPasti = "File baru tidak bisa dipastikan milik baris ini";

// Waits until the PDF of the click made after `set_file_awal` was taken has
// been written, and moves it to `folder`/`nama_baru_lengkap`.pdf, or when that
// name is taken to `nama_baru_lengkap`_<Unix seconds>.pdf, shortened where the
// path would not fit; an existing file is never replaced. `nomor` is the record
// number the PDF's text holds (may be empty).
//
// Every click is remembered until lupakan_unduhan_tertunda(): a PDF that lands
// late gets the name of the click it belongs to, never the next one's. When it
// could be the PDF of this click or of an earlier one, the record numbers in its
// text decide; when they do not, it keeps the browser's name. A PDF whose text
// holds another click's number is not this click's; one with the same text as
// the file a click already has is that file again and is deleted. A click whose
// own download is still running (or has stalled) holds no other click's file.
// The browser may give every download the same name.
//
// (true, new file name), (false, "Timeout"), or (false, kFileTidakPasti) when
// the only new files could not be told to be this click's.
std::pair<bool, std::string> tunggu_file_baru_dan_rename(const std::filesystem::path& folder,
                                                         const FolderSnapshot& set_file_awal,
                                                         const std::string& nama_baru_lengkap, double timeout = 60,
                                                         std::string_view nomor = {});

// Names the PDFs of earlier clicks that have landed since their waits ended,
// before a row looks whether its PDF is there already.
void beri_nama_unduhan_terlambat(const std::filesystem::path& folder);

// The PDFs that landed in `folder` since its first download of this mission and
// could be named for no click: left under the browser's names, they are nobody's.
std::set<std::filesystem::path> unduhan_tak_tertempatkan(const std::filesystem::path& folder);

// Forgets the downloads still owed to earlier clicks in `folder`; for a new
// mission, whose fresh browser finishes none of the old ones.
void lupakan_unduhan_tertunda(const std::filesystem::path& folder);

}  // namespace pellum::portal
