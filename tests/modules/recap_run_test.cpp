#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <set>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "config/progress_text.h"
#include "fake_bot_api.h"
#include "modules/recap_run.h"
#include "modules/rekap_a1_pdf.h"
#include "modules/rekap_bupot_pdf.h"
#include "platform/desktop.h"
#include "platform/seam.h"
#include "read_back.h"
#include "services/log.h"
#include "settings/user_settings.h"
#include "slips.h"
#include "test_settings.h"

namespace pellum::modules {
namespace {

namespace fs = std::filesystem;

// Takes the place of the real desktop, so a test run opens no program. Paths are kept in call
// order under the mutex, and `answer` is what the recap is told about the opening.
class RecordingDesktop final : public platform::Desktop {
public:
    bool open_path(const std::string& path) override {
        std::lock_guard lock(mutex);
        opened.push_back(path);
        return answer;
    }
    void hard_exit(int) override { ADD_FAILURE() << "a recap never ends the process"; }
    std::mutex mutex;
    std::vector<std::string> opened;
    bool answer = true;
};

// One log line split up: the level as the callback got it, and the message with the time and level
// prefix cut off, so that tests can compare whole messages without knowing the time.
struct LoggedLine {
    std::string level, message;
};

// Turns a zero-based column index into spreadsheet letters. This is base 26 without a zero digit,
// hence the n - 1 before each division. Index 30 gives n = 31: 30 % 26 = 4 is 'E', then n = 30 /
// 26 = 1 gives 'A' in front, so "AE". Index 25 is still "Z" and 26 becomes "AA".
std::string column_letters(std::size_t index) {
    std::string s;
    for (std::size_t n = index + 1; n > 0; n = (n - 1) / 26) s.insert(s.begin(), static_cast<char>('A' + (n - 1) % 26));
    return s;
}

class RecapRun : public ::testing::Test {
protected:
    // A fatal failure in here keeps the test body from running, so no recap starts without stored
    // Telegram settings.
    void SetUp() override {
        services::set_log_stream_callback([this](const std::string& line, const std::string& level) {
            std::lock_guard lock(log_mutex_);
            const std::string marker = "] [";
            // The search starts behind the "] [" between time and level, otherwise the bracket
            // closing the time would match first. In "[12:00:00] [INFO] text" the marker is at 9,
            // the search begins at 12 and finds "] " at 16, and the message starts at 18.
            const auto at = line.find("] ", line.find(marker) + marker.size());
            log_.push_back({level, line.substr(at + 2)});
        });
        // A known starting value lets a test tell a run that set its final text from one that
        // ended early and left the text alone.
        config::set_progress_text("Mission text");
        ::setenv("XDG_CONFIG_HOME", (settings_.root() / "config").c_str(), 1);
        // Messages must go to the fake server, so its address is installed before a run can send
        // anything. The token saved below is the one the fake itself hands out.
        auto s = config::settings();
        s.TELEGRAM_API_BASE = bot_.base_url();
        config::install_settings(s);
        ASSERT_TRUE(settings::simpan_config_telegram(bot_.token(), "5550001"));
    }
    // The log callback holds `this`, so it has to be removed before the fixture's members are
    // destroyed.
    void TearDown() override { services::set_log_stream_callback(nullptr); }

    // Most tests use this one folder both as the source of PDFs and as the place where the
    // workbook appears.
    const fs::path& output() const { return settings_.settings().FOLDER_DOWNLOAD; }

    // Levels are matched exactly, which matters because "ERR" (one PDF could not be read) and
    // "ERROR" (the folder is invalid) are different levels.
    std::vector<std::string> messages(const std::string& level) {
        std::lock_guard lock(log_mutex_);
        std::vector<std::string> out;
        for (const auto& l : log_)
            if (l.level == level) out.push_back(l.message);
        return out;
    }

    // `rfind(prefix, 0) == 0` means "starts with". The short prefix "REKAP_" therefore catches
    // workbooks of both recaps, which the tests expecting no workbook rely on. The order of the
    // result is the directory's and is unspecified.
    std::vector<fs::path> workbooks(const std::string& prefix) {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(output()))
            if (e.path().filename().string().rfind(prefix, 0) == 0) found.push_back(e.path());
        return found;
    }

    // The texts the fake Bot API received, once `count` have arrived (in any order:
    // each message travels on a thread of its own).
    std::multiset<std::string> telegram_texts(std::size_t count) {
        // The result of the wait is not checked: if too few messages come, the caller's comparison
        // fails and shows which ones did arrive.
        bot_.wait_until([count](const auto& rs) { return rs.size() >= count; });
        std::multiset<std::string> texts;
        for (const auto& r : bot_.requests_of("sendMessage"))
            texts.insert(nlohmann::json::parse(r.body)["text"].get<std::string>());
        return texts;
    }

    // Waits for a message beyond the first `count`, the one a fault would send;
    // false when none has come within `limit`.
    bool another_message_within(std::size_t count, std::chrono::milliseconds limit) {
        // The expected messages are awaited first, so that `limit` measures the silence after them
        // and not their own delivery time.
        bot_.wait_until([count](const auto& rs) { return rs.size() >= count; });
        return bot_.wait_until([count](const auto& rs) { return rs.size() > count; }, limit);
    }

    // The function returned refers to this fixture, so it must not be called after the test has
    // ended.
    std::function<void()> counting_callback() {
        return [this] { ++callbacks_; };
    }

    test::TestSettings settings_;
    test::FakeBotApi bot_;
    // Has to stay above `desktop_override_`, whose initializer reads it; members are initialized
    // in declaration order.
    std::shared_ptr<RecordingDesktop> desktop_ = std::make_shared<RecordingDesktop>();
    platform::Override<platform::Desktop> desktop_override_{desktop_};
    std::mutex log_mutex_;
    std::vector<LoggedLine> log_;
    std::atomic<int> callbacks_{0};
};

// prefix, Unix seconds without leading zeros, ".xlsx"
bool is_workbook_name(const std::string& name, const std::string& prefix) {
    const std::string suffix = ".xlsx";
    // The `<=` demands at least one character between prefix and suffix, so `seconds[0]` below
    // exists. "REKAP_BUPOT_PDF_.xlsx" is refused here.
    if (name.size() <= prefix.size() + suffix.size() || name.rfind(prefix, 0) != 0 ||
        name.substr(name.size() - suffix.size()) != suffix)
        return false;
    // For "REKAP_BUPOT_PDF_1766300000.xlsx" this cuts 16 characters in front and 5 at the end,
    // leaving "1766300000".
    const std::string seconds = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    return seconds[0] != '0' && seconds.find_first_not_of("0123456789") == std::string::npos;
}

// Keeps the first half of the bytes, giving a file that begins like a PDF but lacks its end.
// `good` must already be written.
void truncated_copy(const fs::path& good, const fs::path& target) {
    const auto bytes = test::read_file(good);
    test::write_file(target, bytes.substr(0, bytes.size() / 2));
}

// Five entries count as PDFs: two readable slips, a locked one, a truncated one and a directory
// named d.pdf. The hidden file, the one in the subfolder and the text file are passed over without
// a log line, hence 5 PROC lines, 2 rows and 3 failures.
TEST_F(RecapRun, MixedFolderGivesTwoRowsThreeFailuresAndOneCallback) {
    // The first name has four parts with the status third; the second has three and no status, so
    // its status must come from the slip. Its upper-case extension also checks that .PDF is
    // accepted.
    const std::string first = "Januari 2025 - 2501ABC12 - NORMAL - CV SUMBER REJEKI.pdf";
    const std::string second = "Februari 2025 - 2502XYZ99 - CV LAIN.PDF";
    test::BupotSlip other;
    other.nomor = "2502XYZ99";
    other.masa = "Februari 2025";
    other.status = "PEMBETULAN";
    other.npwp = "0000000000000042";
    // Dots group thousands and the comma marks decimals, so the cell must hold the number
    // 1500000.75.
    other.dpp = "1.500.000,75";
    test::write_pdf(output() / first, {test::bupot_lines({})});
    test::write_pdf(output() / second, {test::bupot_lines(other)}, test::shuffled_drawing(11));
    test::write_pdf(output() / "locked.pdf", {test::bupot_lines({})}, test::protected_by("rahasia"));
    truncated_copy(output() / first, output() / "truncated.pdf");
    test::write_pdf(output() / ".hidden.pdf", {test::bupot_lines({})});
    fs::create_directory(output() / "sub");
    test::write_pdf(output() / "sub" / "inner.pdf", {test::bupot_lines({})});
    // A directory with a PDF's name is not filtered out beforehand; it is counted and then
    // reported as unreadable.
    fs::create_directory(output() / "d.pdf");
    test::write_file(output() / "catatan.txt", "bukan pdf");

    jalankan_rekap_pdf_bupot(output(), counting_callback());

    EXPECT_EQ(callbacks_, 1);
    EXPECT_EQ(messages("INIT"), std::vector<std::string>{"Misi: Rekap PDF Bupot Pihak Lain ke Excel"});
    EXPECT_EQ(messages("PROC").size(), 5u);
    const auto failures = messages("ERR");
    ASSERT_EQ(failures.size(), 3u);
    std::set<std::string> failed_files;
    for (const auto& f : failures) {
        ASSERT_EQ(f.rfind("Gagal membaca ", 0), 0u) << f;
        // "Gagal membaca " is 14 characters long, and the file name runs from there to the first
        // colon. In "Gagal membaca d.pdf: ..." the colon is at 19, so 5 characters are taken.
        failed_files.insert(f.substr(14, f.find(':') - 14));
    }
    EXPECT_EQ(failed_files, (std::set<std::string>{"locked.pdf", "truncated.pdf", "d.pdf"}));

    const auto written = workbooks("REKAP_BUPOT_PDF_");
    ASSERT_EQ(written.size(), 1u);
    const std::string name = written[0].filename().string();
    EXPECT_TRUE(is_workbook_name(name, "REKAP_BUPOT_PDF_")) << name;
    EXPECT_EQ(messages("DONE"), std::vector<std::string>{"BERHASIL! Disimpan ke: " + name});
    EXPECT_EQ(desktop_->opened, std::vector<std::string>{written[0].string()});
    EXPECT_EQ(config::progress_text(), "Misi Rekap Bupot PDF Selesai.");
    std::string escaped_name = name;
    // Underscores arrive escaped in the Telegram text. After an insertion the underscore sits one
    // place further on, so the search resumes two places on; resuming at one would find the same
    // underscore again and never end.
    for (std::size_t at = 0; (at = escaped_name.find('_', at)) != std::string::npos; at += 2) escaped_name.insert(at, "\\");
    EXPECT_EQ(telegram_texts(2),
              (std::multiset<std::string>{
                  "🤖 *PELLUM OPS*\n\n🚀 *MISI DIMULAI*\nMembaca 5 file PDF Bukti Potong...",
                  "🤖 *PELLUM OPS*\n\n✅ *MISI SELESAI*\nRekap Bupot PDF berhasil!\n\nSukses: 2 file\nGagal: 3 file\n"
                  "File tersimpan: " + escaped_name}));

    const auto sheets = test::read_back_with_openpyxl(written[0]);
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0]["title"], "Sheet1");
    EXPECT_EQ(sheets[0]["max_row"], 3);
    const auto& cells = sheets[0]["cells"];
    for (std::size_t c = 0; c < kolom_rapi_bupot.size(); ++c) {
        const auto& h = cells[column_letters(c) + "1"];
        EXPECT_EQ(h["value"], std::string(kolom_rapi_bupot[c]));
        EXPECT_TRUE(h["bold"]);
        EXPECT_EQ(h["horizontal"], "center");
        EXPECT_EQ(h["vertical"], "top");
        EXPECT_EQ(h["border"], "thin");
    }
    // `contains` is used because `[]` on a constant JSON object requires the key to exist.
    EXPECT_FALSE(cells.contains("V1")) << "no column past the 21";

    // rows follow the folder's order; find each by its file name
    std::map<std::string, int> row_of;
    for (int r : {2, 3}) row_of[cells["A" + std::to_string(r)]["value"].get<std::string>()] = r;
    // These checks guard the lookup below: `row_of[file]` would quietly add a row 0 for a name
    // that is not in the sheet.
    ASSERT_EQ(row_of.count(first), 1u);
    ASSERT_EQ(row_of.count(second), 1u);
    // Addresses a cell by file name and column title, so the assertions hold in whichever order
    // the folder listed the files.
    auto cell = [&](const std::string& file, const std::string& column) -> const nlohmann::json& {
        const auto at = std::find(kolom_rapi_bupot.begin(), kolom_rapi_bupot.end(), column) - kolom_rapi_bupot.begin();
        return cells[column_letters(static_cast<std::size_t>(at)) + std::to_string(row_of[file])];
    };
    EXPECT_EQ(cell(first, "STATUS BUPOT")["value"], "NORMAL") << "from the four-part name";
    EXPECT_EQ(cell(second, "STATUS BUPOT")["value"], "PEMBETULAN") << "from the header";
    EXPECT_EQ(cell(second, "MASA PAJAK")["value"], "Februari 2025");
    EXPECT_EQ(cell(second, "A_NPWP_NIK")["value"], "0000000000000042");
    // Tax numbers must be text: stored as a number, 0123456789012345 would lose its leading zero.
    EXPECT_EQ(cell(second, "A_NPWP_NIK")["type"], "s");
    EXPECT_EQ(cell(first, "A_NPWP_NIK")["value"], "0123456789012345");
    EXPECT_EQ(cell(first, "A_NPWP_NIK")["type"], "s");
    EXPECT_EQ(cell(first, "B_DPP_RP")["type"], "n");
    EXPECT_EQ(cell(first, "B_DPP_RP")["value"], 10000000);
    EXPECT_EQ(cell(second, "B_DPP_RP")["value"], 1500000.75);
    // The rate stays text, unlike the amounts beside it, which are numeric cells.
    EXPECT_EQ(cell(first, "B_TARIF_PERSEN")["type"], "s");
    EXPECT_EQ(cell(first, "B_TARIF_PERSEN")["value"], "2");
    EXPECT_EQ(cell(first, "B_PPH_RP")["value"], 200000);
    EXPECT_EQ(cell(first, "C_NAMA_PENANDATANGAN")["value"], "BUDI HARTONO");
}

// The same slip is written twice, once with its text drawn in shuffled order. Both rows must match
// one expected list, which shows that extraction does not depend on drawing order and makes the
// row order irrelevant.
TEST_F(RecapRun, EveryWithholdingFieldInBothDrawingOrders) {
    const test::BupotSlip s;
    test::write_pdf(output() / "ordered.pdf", {test::bupot_lines(s)});
    test::write_pdf(output() / "shuffled.pdf", {test::bupot_lines(s)}, test::shuffled_drawing(5));
    jalankan_rekap_pdf_bupot(output(), nullptr);
    const auto written = workbooks("REKAP_BUPOT_PDF_");
    ASSERT_EQ(written.size(), 1u);
    const auto sheets = test::read_back_with_openpyxl(written[0]);
    const auto& cells = sheets[0]["cells"];
    // Entries stand in column order, A first. The null holds the place of the file name column,
    // which differs between the rows and is skipped by starting at index 1.
    const std::vector<nlohmann::json> expected = {
        nullptr, s.nomor, s.masa, s.status, s.npwp, s.nama, s.nitku, s.fasilitas, s.jenis_pph, s.kode_objek,
        s.objek, 10000000, s.tarif, 200000, s.jenis_dokumen, s.nomor_dokumen, s.tanggal_dokumen,
        s.npwp_pemotong, s.nama_pemotong, s.tanggal, s.penandatangan};
    for (int row : {2, 3})
        for (std::size_t c = 1; c < expected.size(); ++c)
            EXPECT_EQ(cells[column_letters(c) + std::to_string(row)]["value"], expected[c])
                << kolom_rapi_bupot[c] << " of " << cells["A" + std::to_string(row)]["value"];
}

TEST_F(RecapRun, AStrayDownloadTheMissionCouldNotPlaceIsNotRead) {
    test::BupotSlip stray;
    stray.nomor = "2501XYZ99";
    test::write_pdf(output() / "Januari 2025 - 2501ABC12 - NORMAL - CV A.pdf", {test::bupot_lines({})});
    test::write_pdf(output() / "document.pdf", {test::bupot_lines(stray)});

    jalankan_rekap_pdf_bupot(output(), counting_callback(), {output() / "document.pdf"});

    EXPECT_EQ(callbacks_, 1);
    EXPECT_EQ(messages("PROC"), std::vector<std::string>{"Scan [1/1]: Januari 2025 - 2501ABC12 - NORMAL - CV A.pdf"});
    EXPECT_EQ(messages("WARN"), std::vector<std::string>{"Dilewati, tidak dipastikan milik baris mana pun: document.pdf"});
    const auto written = workbooks("REKAP_BUPOT_PDF_");
    ASSERT_EQ(written.size(), 1u);
    const auto sheets = test::read_back_with_openpyxl(written[0]);
    const auto& cells = sheets[0]["cells"];
    EXPECT_TRUE(cells.contains("A2"));
    EXPECT_FALSE(cells.contains("A3"));
    EXPECT_EQ(cells.dump().find("2501XYZ99"), std::string::npos) << cells.dump();
    EXPECT_TRUE(fs::exists(output() / "document.pdf"));
}

TEST_F(RecapRun, EveryA1FieldInBothDrawingOrders) {
    const test::A1Slip s;
    // Period and number can be taken from this name. The other file's name has no such parts, so
    // its row must show the slip's own values in columns B and C.
    const std::string name = "Desember 2025 - 2500000123 - BUDI SANTOSO.pdf";
    test::write_pdf(output() / name, {test::a1_lines(s)});
    test::write_pdf(output() / "a1_fallback_name.pdf", {test::a1_lines(s)}, test::shuffled_drawing(9));
    jalankan_rekap_pdf_a1(output(), counting_callback());
    EXPECT_EQ(callbacks_, 1);
    EXPECT_EQ(config::progress_text(), "Misi Rekap PDF 1721-A1 Selesai.");
    const auto written = workbooks("REKAP_1721_A1_");
    ASSERT_EQ(written.size(), 1u);
    EXPECT_TRUE(is_workbook_name(written[0].filename().string(), "REKAP_1721_A1_")) << written[0];
    EXPECT_EQ(messages("DONE"), std::vector<std::string>{"BERHASIL! Disimpan ke: " + written[0].filename().string()});
    const auto sheets = test::read_back_with_openpyxl(written[0]);
    const auto& cells = sheets[0]["cells"];
    for (std::size_t c = 0; c < kolom_rapi_a1.size(); ++c) EXPECT_EQ(cells[column_letters(c) + "1"]["value"], kolom_rapi_a1[c]);
    EXPECT_FALSE(cells.contains(column_letters(kolom_rapi_a1.size()) + "1")) << "NAMA_WP is not written";

    // These fill columns H to AD, from index 7 on. The figures agree with each other: the first
    // seven add up to 137234567.5, and 6000000 + 2400000 gives 8400000. Zeros must be written as
    // numbers, the half must survive and the last amount must keep its minus sign.
    const std::vector<nlohmann::json> amounts = {
        120000000, 0, 6000000, 0, 1234567.5, 0, 10000000, 137234567.5, 6000000, 2400000, 0, 8400000,
        128834567.5, 0, 128834567.5, 63000000, 65834000, 3292000, 3292000, 0, 3292000, 0, -500000};
    for (int row : {2, 3}) {
        const std::string r = std::to_string(row);
        const std::string file = cells["A" + r]["value"];
        const bool from_name = file == name;
        EXPECT_EQ(cells["B" + r]["value"], from_name ? "2500000123" : s.nomor) << file;
        EXPECT_EQ(cells["C" + r]["value"], from_name ? "Desember 2025" : s.periode) << file;
        EXPECT_EQ(cells["D" + r]["value"], s.nik);
        EXPECT_EQ(cells["D" + r]["type"], "s");
        EXPECT_EQ(cells["E" + r]["value"], s.nama);
        EXPECT_EQ(cells["F" + r]["value"], s.status_ptkp);
        EXPECT_EQ(cells["G" + r]["value"], s.posisi);
        for (std::size_t i = 0; i < amounts.size(); ++i) {
            const auto& cell = cells[column_letters(7 + i) + r];
            EXPECT_EQ(cell["value"], amounts[i]) << kolom_rapi_a1[7 + i] << " of " << file;
            EXPECT_EQ(cell["type"], "n") << kolom_rapi_a1[7 + i];
        }
        EXPECT_EQ(cells["AE" + r]["value"], s.npwp_pemotong);
        EXPECT_EQ(cells["AE" + r]["type"], "s");
        EXPECT_EQ(cells["AF" + r]["value"], s.nama_pemotong);
        EXPECT_EQ(cells["AG" + r]["value"], s.tanggal);
        EXPECT_EQ(cells["AH" + r]["value"], s.penandatangan);
    }
}

TEST_F(RecapRun, FolderThatIsMissingOrEmptyEndsEarlyWithTheCallback) {
    // An empty path and a folder that does not exist are treated alike: an error line and the
    // callback, but no Telegram message.
    for (const fs::path& folder : {fs::path(), output() / "tidak-ada"}) {
        // Log and counter are emptied for each folder, so the exact comparisons below see one run
        // at a time.
        log_.clear();
        callbacks_ = 0;
        jalankan_rekap_pdf_a1(folder, counting_callback());
        EXPECT_EQ(callbacks_, 1);
        EXPECT_EQ(messages("ERROR"), std::vector<std::string>{"Folder tidak valid!"});
        EXPECT_EQ(config::progress_text(), "Mission text") << "early ends leave the caller's text";
    }
    // The name contains ".pdf" but does not end in it, so the folder still counts as having no
    // PDF. Passing the file itself as the folder gives the same warning, not the invalid-folder
    // error.
    test::write_file(output() / "a_file.pdf.txt", "x");
    for (const fs::path& folder : {output(), output() / "a_file.pdf.txt"}) {
        log_.clear();
        callbacks_ = 0;
        jalankan_rekap_pdf_bupot(folder, counting_callback());
        EXPECT_EQ(callbacks_, 1);
        EXPECT_EQ(messages("WARN"), std::vector<std::string>{"Tidak ada file PDF di folder tersebut."});
        EXPECT_TRUE(messages("ERROR").empty());
    }
    const std::string no_pdf = "🤖 *PELLUM OPS*\n\n⚠️ Rekap Gagal: Tidak ada file PDF di folder yang dipilih.";
    EXPECT_EQ(telegram_texts(2),
              (std::multiset<std::string>{no_pdf, no_pdf}))
        << "and none for an invalid folder";
    EXPECT_TRUE(workbooks("REKAP_").empty());
    // Runs after the message check on purpose, as this run would send the same warning a third
    // time.
    jalankan_rekap_pdf_bupot(output(), nullptr);  // no callback: nothing to call
}

// Differs from the early ends above: the folder had PDFs, so the start message went out and the
// final progress text is set, though there is no row to write.
TEST_F(RecapRun, EveryPdfFailingWritesNoWorkbook) {
    test::write_file(output() / "a.pdf", "bukan pdf");
    test::write_pdf(output() / "b.pdf", {test::a1_lines({})}, test::protected_by("x"));
    jalankan_rekap_pdf_a1(output(), counting_callback());
    EXPECT_EQ(callbacks_, 1);
    EXPECT_EQ(messages("ERR").size(), 2u);
    EXPECT_EQ(messages("WARN"), std::vector<std::string>{"Tidak ada data yang berhasil diekstrak."});
    EXPECT_TRUE(messages("DONE").empty());
    EXPECT_TRUE(workbooks("REKAP_").empty());
    EXPECT_TRUE(desktop_->opened.empty());
    EXPECT_EQ(config::progress_text(), "Misi Rekap PDF 1721-A1 Selesai.");
    // Comes before the text comparison, so a late second message would have had two seconds to
    // show up.
    EXPECT_FALSE(another_message_within(1, std::chrono::seconds(2))) << "no done message without a workbook";
    EXPECT_EQ(telegram_texts(1), std::multiset<std::string>{"🤖 *PELLUM OPS*\n\n🚀 *MISI DIMULAI*\nMembaca 2 file PDF Formulir 1721-A1..."});
}

// Both names hold an extra " - " inside the company name, so 2503 has four parts like a name with
// a status. Its third part is no status and must not be taken for one. The slip says PEMBETULAN,
// so a NORMAL can come from the file name alone.
TEST_F(RecapRun, ACounterpartyNameHoldingADashLeavesTheStatusToTheSlipsHeader) {
    test::BupotSlip slip;
    slip.status = "PEMBETULAN";
    test::write_pdf(output() / "Maret 2025 - 2503 - PT BINA KONSTRUKSI - UTAMA.pdf", {test::bupot_lines(slip)});
    test::write_pdf(output() / "Maret 2025 - 2504 - NORMAL - PT BINA KONSTRUKSI - UTAMA.pdf", {test::bupot_lines(slip)});
    jalankan_rekap_pdf_bupot(output(), counting_callback());
    const auto written = workbooks("REKAP_BUPOT_PDF_");
    ASSERT_EQ(written.size(), 1u);
    const auto sheets = test::read_back_with_openpyxl(written[0]);
    const auto& cells = sheets[0]["cells"];
    // Keyed by the slip number in column B, since either file may come first.
    std::map<std::string, std::string> status_of;
    for (const char* row : {"2", "3"})
        status_of[cells[std::string("B") + row]["value"].get<std::string>()] = cells[std::string("D") + row]["value"];
    EXPECT_EQ(status_of["2503"], "PEMBETULAN") << "from the header, not the counterparty's name";
    EXPECT_EQ(status_of["2504"], "NORMAL") << "from the name's own status part";
}

TEST_F(RecapRun, PageWithoutTextCountsAsReadWithDefaults) {
    // The page holds no text, so the number and status in the row can come from the file name
    // alone.
    test::write_pdf(output() / "Maret 2025 - 2503 - NORMAL - CV SCAN.pdf", {{}});
    jalankan_rekap_pdf_bupot(output(), counting_callback());
    EXPECT_TRUE(messages("ERR").empty());
    const auto written = workbooks("REKAP_BUPOT_PDF_");
    ASSERT_EQ(written.size(), 1u);
    const auto sheets = test::read_back_with_openpyxl(written[0]);
    const auto& cells = sheets[0]["cells"];
    EXPECT_EQ(cells["B2"]["value"], "2503");
    EXPECT_EQ(cells["D2"]["value"], "NORMAL");
    EXPECT_EQ(cells["E2"]["value"], nullptr) << "an empty field is an empty cell";
    // A missing amount becomes the number 0, whereas a missing text leaves the cell empty.
    EXPECT_EQ(cells["L2"]["value"], 0);
    EXPECT_EQ(cells["U1"]["value"], "C_NAMA_PENANDATANGAN") << "all 21 columns even when every field is empty";
}

// The failure must reach the caller as an exception, after the start message but before the final
// progress text, the opening of the workbook and the callback.
TEST_F(RecapRun, WorkbookThatCannotBeWrittenIsAnErrorWithoutSuccessOrCallback) {
    test::write_pdf(output() / "slip.pdf", {test::bupot_lines({})});
    auto s = settings_.settings();
    // Copied before the setting is replaced: PDFs are still read from the old folder while the
    // workbook is to go to the new one.
    const fs::path pdfs = s.FOLDER_DOWNLOAD;
    test::write_file(settings_.root() / "not-a-folder", "x");
    // A folder cannot be created beneath a plain file, so writing fails whatever rights the test
    // user has.
    s.FOLDER_DOWNLOAD = settings_.root() / "not-a-folder" / "Hasil";
    config::install_settings(s);
    EXPECT_THROW(jalankan_rekap_pdf_bupot(pdfs, counting_callback()), std::exception);
    EXPECT_EQ(callbacks_, 0) << "the mission calls it after logging the error";
    EXPECT_TRUE(messages("DONE").empty());
    EXPECT_TRUE(desktop_->opened.empty());
    EXPECT_NE(config::progress_text(), "Misi Rekap Bupot PDF Selesai.");
    EXPECT_FALSE(another_message_within(1, std::chrono::seconds(2))) << "the start message only, no done message";
    EXPECT_EQ(telegram_texts(1).size(), 1u);
}

// Workbook names carry whole seconds, so two quick runs would want the same name. Both files must
// exist with a header and one row. The failed opening must not stop either callback.
TEST_F(RecapRun, TwoRunsKeepBothWorkbooks) {
    test::write_pdf(output() / "slip.pdf", {test::bupot_lines({})});
    desktop_->answer = false;  // no program for .xlsx: ignored
    jalankan_rekap_pdf_bupot(output(), counting_callback());
    jalankan_rekap_pdf_bupot(output(), counting_callback());
    EXPECT_EQ(callbacks_, 2);
    const auto written = workbooks("REKAP_BUPOT_PDF_");
    ASSERT_EQ(written.size(), 2u) << "a second run in the same second must not replace the first";
    for (const auto& w : written) EXPECT_EQ(test::read_back_with_openpyxl(w)[0]["max_row"], 2) << w;
}

TEST(RecapTexts, AreThoseTheUserKnows) {
    // Built by hand with the fields these texts show filled in; no PDF is read, so `extract` can
    // be null.
    const RecapKind bupot{.start_line = "",
                          .slips_read = "Bukti Potong",
                          .scanning = "Scanning PDF ke-",
                          .done_heading = "Rekap Bupot PDF berhasil!",
                          .final_progress = "",
                          .workbook_prefix = "",
                          .columns = {},
                          .extract = nullptr,
                          .run_sets_file_name = true};
    EXPECT_EQ(telegram_start_text(bupot, 12), "🚀 *MISI DIMULAI*\nMembaca 12 file PDF Bukti Potong...");
    // The index counts from zero and is shown from one, so 0 of 12 reads "1/12". The underscore
    // stays plain here, while the Telegram text below needs it escaped for Markdown.
    EXPECT_EQ(progress_text_for(bupot, 0, 12, "a_b.pdf"), "Scanning PDF ke-1/12\nFile: a_b.pdf");
    EXPECT_EQ(telegram_done_text(bupot, 2, 3, "REKAP_BUPOT_PDF_1766300000.xlsx"),
              "✅ *MISI SELESAI*\nRekap Bupot PDF berhasil!\n\nSukses: 2 file\nGagal: 3 file\n"
              "File tersimpan: REKAP\\_BUPOT\\_PDF\\_1766300000.xlsx");
}

}  // namespace
}  // namespace pellum::modules
