// The pre-populated list downloads in a real Chromium, clock scaled to a quarter:
// the invoices on the component-built list page (real lazy table, paginator with
// its rows-per-page dropdown, period multiselect appended to body), the other
// documents on a hand-written one. Exports of every page merged into one workbook
// (read back with openpyxl), the invoices' PDFs with the table audit, the faults
// of the list pages, and the endings that are not success.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "config/progress_text.h"
#include "config/settings.h"
#include "config/user_stop.h"
#include "fake_bot_api.h"
#include "mission_doubles.h"
#include "mission_settings.h"
#include "modules/excel_prepop.h"
#include "pdf/page_text.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/message_box.h"
#include "platform/processes.h"
#include "platform/seam.h"
#include "portal/browser_options.h"
#include "portal/browser_test_run.h"
#include "portal/every_build.h"
#include "portal/fake_portal.h"
#include "read_back.h"
#include "services/log.h"
#include "settings/base64.h"
#include "settings/user_settings.h"
#include "temp_folder.h"
#include "test_settings.h"
#include "xlsx/table_writer.h"

namespace pellum::modules::excel_prepop {
namespace {

using nlohmann::json;
using Names = std::vector<std::string>;

using testing::AnsweringBox;
using testing::install_mission_settings;

// Notes the paths the mission would open instead of opening them, and turns a hard exit into
// nothing so that the test process lives on to make its checks.
class RecordingDesktop : public platform::Desktop {
public:
    bool open_path(const std::string& path) override {
        std::lock_guard lock(mutex_);
        opened.push_back(path);
        return true;
    }
    void hard_exit(int) override {}
    std::vector<std::string> opened;

private:
    std::mutex mutex_;
};

// An invoice row: NPWP, date, seller, number, status, masa, year; `pdf` is the name the portal serves.
json invoice(const std::string& seller, const std::string& number, const std::string& masa, const std::string& pdf) {
    // The order of the cells matters to the helpers below: export_rows and numbers_of take the
    // seller from index 2 and the number from index 3.
    json row = {{"cells", {"0123456789012345", "05/03/2025", seller, number, "APPROVED", masa, "2025"}}};
    // Without a name the key is left out altogether, which is how a test gets a row that has no
    // PDF button.
    if (!pdf.empty()) row["pdf"] = pdf;
    return row;
}

// `count` invoices of `masa` numbered from `first`, "PT <number>" selling, without PDFs.
json invoices(int count, const std::string& masa, int first) {
    // Starts as an array and not as null, so a count of 0 still yields an empty list of rows.
    json rows = json::array();
    for (int n = first; n < first + count; ++n) rows.push_back(invoice("PT " + std::to_string(n), std::to_string(n), masa, ""));
    return rows;
}

// Their export rows: number and seller.
std::vector<std::vector<std::string>> export_rows(const json& rows) {
    std::vector<std::vector<std::string>> out;
    for (const auto& r : rows) out.push_back({r["cells"][3].get<std::string>(), r["cells"][2].get<std::string>()});
    return out;
}

// Sorted as text, the same way merged_numbers sorts, so the two can be compared whatever order the
// pages were merged in.
Names numbers_of(const json& rows) {
    Names out;
    for (const auto& r : rows) out.push_back(r["cells"][3].get<std::string>());
    std::sort(out.begin(), out.end());
    return out;
}

// A test scripts the portal with set_state, calls run, and then reads what the mission left
// behind: the log, the progress text, the output folder, the portal's events and the notices sent
// to the bot. A test that runs the mission more than once must clear whichever of these it
// compares as a whole, because nothing here is reset between runs.
class PrepopMissionFixture : public ::testing::Test {
protected:
    explicit PrepopMissionFixture(fakes::PortalBuild build) : portal_(build) {}
    void SetUp() override {
        install_mission_settings(portal_, telegram_, output_.path(), profile_.path(), [this](config::Settings& s) {
            s.URL_INPUT_TAX = portal_.url("/e-invoice-portal/id-ID/input-tax");
            s.URL_SPECIAL_INPUT_TAX = portal_.url("/e-invoice-portal/id-ID/special-input-tax");
        });
        // A fatal assertion in a helper returns only from that helper, so SetUp has to look for it
        // and stop by itself.
        if (HasFatalFailure()) return;
        services::set_log_stream_callback([this](const std::string& line, const std::string& level) {
            std::lock_guard lock(log_mutex_);
            // Keeps only the message. The search for the closing bracket starts at index 11, so an
            // earlier one is passed over; with the bracket found at 14, the message starts at 16.
            log_.push_back({line.substr(line.find("] ", 11) + 2), level});
        });
        // The lists where the program opens them, as the real portal has them.
        portal_.set_state({{"login", {{"redirect_after_ms", 100}}}, {"prepop", {{"at_list_address", true}}}});
    }
    // The callback uses log_ and its mutex, which are destroyed before the portal and the bot, so
    // it must be gone before the members start to go.
    void TearDown() override { services::set_log_stream_callback(nullptr); }

    // The export of one page: a workbook of its rows, as base64 for the page.
    std::string export_of(const std::vector<std::vector<std::string>>& rows) {
        xlsx::Table table{{"NomorFaktur", "NamaPenjual"}, rows};
        // The counter gives every workbook its own name, and the scratch folder keeps them out of
        // the output folder, whose contents the tests count.
        const auto file = scratch_ / ("export_" + std::to_string(++exports_made_) + ".xlsx");
        xlsx::write_table(table, file);
        return settings::base64_encode(test::read_file(file));
    }

    // Runs the mission to its end with the given answer to its questions. The overrides hold only
    // for this call. The box is new each time, so its titles belong to the last run, while
    // callbacks_ and the opened paths add up over all runs of a test.
    template <class Mission>
    void run(Mission&& mission, platform::BoxAnswer answer = platform::BoxAnswer::yes) {
        box_ = std::make_shared<AnsweringBox>(answer);
        platform::Override<platform::MessageBox> boxes(box_);
        platform::Override<platform::Desktop> desktops(desktop_);
        mission([this] { ++callbacks_; });
    }

    // Lines of one level in the order they were logged, so a test can compare the complete list or
    // look at the last one.
    std::vector<std::string> lines_at(const std::string& level) {
        std::lock_guard lock(log_mutex_);
        std::vector<std::string> out;
        for (const auto& [line, lvl] : log_)
            if (lvl == level) out.push_back(line);
        return out;
    }
    // The whole message must be equal, leading spaces included; a part of it is not enough.
    bool logged(const std::string& line) {
        std::lock_guard lock(log_mutex_);
        return std::any_of(log_.begin(), log_.end(), [&](const auto& e) { return e.first == line; });
    }
    // Sorted because a directory iterator promises no order.
    Names files_in_output() {
        Names names;
        for (const auto& e : std::filesystem::directory_iterator(output_.path()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // The invoice numbers of the one merged workbook, as openpyxl reads them.
    Names merged_numbers() {
        std::vector<std::filesystem::path> merged;
        for (const auto& e : std::filesystem::directory_iterator(output_.path()))
            if (e.path().filename().string().rfind("REKAP_DATA_", 0) == 0) merged.push_back(e.path());
        // None or several merged workbooks become a text that no list of invoice numbers equals,
        // so the comparison fails and its message shows how many there were.
        if (merged.size() != 1) return {"merged workbooks: " + std::to_string(merged.size())};
        const auto sheet = test::read_back_with_openpyxl(merged.front()).at(0);
        Names numbers;
        // The tables written here have at most two columns, so the first letter is enough to pick
        // the number column. A1 is its heading and is left out.
        for (const auto& [coordinate, cell] : sheet.at("cells").items())
            if (coordinate[0] == 'A' && coordinate != "A1") numbers.push_back(cell.at("value").get<std::string>());
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    }
    // "<period label>|<page>" of every export the page was asked for, in order; each
    // asked with rows ticked and no overlay panel left open.
    Names export_keys() {
        Names keys;
        for (const auto& e : portal_.events("export")) {
            keys.push_back(e.value("key", ""));
            // The defaults are chosen to fail: an event without "selected" counts as 0 ticked
            // rows, and one without "panels" as -1, which is not 0.
            EXPECT_GT(e.value("selected", 0), 0) << e.dump();
            EXPECT_EQ(e.value("panels", -1), 0) << e.dump();
        }
        return keys;
    }
    // Returns only what has arrived so far. Notices may land after run has returned, so a test
    // calls wait_for_messages first.
    std::vector<std::string> telegram_texts() {
        std::vector<std::string> texts;
        for (const auto& request : telegram_.requests_of("sendMessage"))
            texts.push_back(json::parse(request.body).value("text", ""));
        return texts;
    }

    // Members are destroyed from the last to the first, so the clock override ends before the bot,
    // the portal and the folders go, and the settings go last.
    test::TestSettings settings_;
    test::TempFolder output_;
    test::TempFolder profile_;
    test::TempFolder scratch_;
    fakes::FakePortal portal_;
    test::FakeBotApi telegram_;
    // A quarter of real time: the exports are real downloads, and on a loaded machine the
    // last one may take seconds to land before the mission quits the browser.
    platform::Override<platform::Clock> clock_{std::make_shared<platform::ScaledClock>(0.25)};
    std::shared_ptr<AnsweringBox> box_;
    std::shared_ptr<RecordingDesktop> desktop_ = std::make_shared<RecordingDesktop>();
    // How often the missions reported their end, over all runs of the test. One run must add
    // exactly one, also when it is refused, stopped or fails.
    std::atomic<int> callbacks_{0};
    std::mutex log_mutex_;
    std::vector<std::pair<std::string, std::string>> log_;
    int exports_made_ = 0;
};

// Carries the tests that run once on each portal build; the build comes in as the test's parameter
// and reaches the fixture's constructor.
class PrepopMission : public fakes::OnEveryBuild<PrepopMissionFixture> {};

// Three months make two filters, the pair "Januari, Februari" and Maret alone. The workbook lying
// in the folder beforehand must be neither merged nor removed, so its OLD must not turn up among
// the numbers.
TEST_P(PrepopMission, InvoiceExportsOfEveryPageOfEveryPairAreMergedAndOnlyThose) {
    xlsx::write_table(xlsx::Table{{"NomorFaktur"}, {{"OLD"}}}, output_.path() / "lama.xlsx");
    // 25 rows a page once the mission has asked for them: the pair needs two pages.
    const json pair = invoices(27, "Januari", 100), march = invoices(1, "Maret", 200);
    // The 27 invoices of the pair are numbered 100 to 126: the first page takes 100 to 124, the
    // second 125 and 126.
    const json first_page(pair.begin(), pair.begin() + 25), second_page(pair.begin() + 25, pair.end());
    portal_.set_state({{"prepop",
                        {{"data", {{"2025", {{"Januari, Februari", pair}, {"Maret", march}}}}},
                         {"exports",
                          {{"Januari, Februari|1", export_of(export_rows(first_page))},
                           {"Januari, Februari|2", export_of(export_rows(second_page))},
                           {"Maret|1", export_of(export_rows(march))}}}}}});
    run([](const CallbackFinish& done) { jalankan_download_prepop_faktur("2025", {"Januari", "Februari", "Maret"}, done); });

    Names all = numbers_of(pair);
    // Stays sorted without another sort, since 200 comes after 126.
    all.push_back("200");
    EXPECT_EQ(merged_numbers(), all);
    const auto files = files_in_output();
    // The old workbook and the merged one: the three page exports are no longer in the folder
    // after the merge.
    EXPECT_EQ(files.size(), 2u);
    EXPECT_TRUE(std::find(files.begin(), files.end(), "lama.xlsx") != files.end());
    ASSERT_EQ(desktop_->opened.size(), 1u);
    EXPECT_EQ(export_keys(), (Names{"Januari, Februari|1", "Januari, Februari|2", "Maret|1"}));
    EXPECT_TRUE(logged("Berpindah ke Halaman 2 (Januari, Februari)..."));
    EXPECT_TRUE(logged("Paginasi selesai: Halaman terakhir (Hal. 2) untuk Januari, Februari telah tercapai."));
    EXPECT_TRUE(logged("Paginasi selesai: Halaman terakhir (Hal. 1) untuk Maret telah tercapai."));
    // The DONE line counts downloaded PDFs, and this run was not asked for any.
    EXPECT_TRUE(lines_at("DONE").empty());
    EXPECT_EQ(config::progress_text(), "Misi Download Faktur Selesai.");
    EXPECT_EQ(callbacks_, 1);
    ASSERT_TRUE(telegram_.wait_for_messages(2));
    EXPECT_EQ(telegram_texts(),
              (Names{"🤖 *PELLUM OPS*\n\n🚀 *MISI DIMULAI*\nDownload Prepop Faktur Pajak Masukan (Tahun 2025).\nMode: "
                     "*Hanya Excel Prepop*",
                     "🤖 *PELLUM OPS*\n\n✅ *MISI SELESAI*\nDownload Prepop Faktur Pajak (Excel) telah rampung!"}));
}

// Each of the four rows takes a different path: 030 has a slash in the seller's name, 031 is
// already in the folder, 032 has no PDF button, and 033 has an empty masa cell.
TEST_P(PrepopMission, InvoicePdfsAreNamedFromTheRowAndWhatIsThereIsNotFetched) {
    // Month, year and seller all differ from the row's, so only the invoice number at the end can
    // tell the mission that this PDF is already there.
    test::write_file(output_.path() / "Januari - 2024 - PT Lama - 031.pdf", "%PDF kept");
    portal_.set_state({{"prepop",
                        {{"data",
                          {{"2025",
                            {{"Maret, April",
                              {invoice("PT A/B", "030", "Maret", "s1.pdf"), invoice("PT Ada", "031", "Maret", "s2.pdf"),
                               invoice("PT Tanpa", "032", "April", ""), invoice("PT C", "033", "", "s4.pdf")}}}}}},
                         {"exports",
                          {{"Maret, April|1",
                            export_of({{"030", "PT A/B"}, {"031", "PT Ada"}, {"032", "PT Tanpa"}, {"033", "PT C"}})}}}}}});
    run([](const CallbackFinish& done) { jalankan_download_prepop_faktur("2025", {"Maret", "April"}, done, true); });

    EXPECT_EQ(merged_numbers(), (Names{"030", "031", "032", "033"}));
    // The kept PDF, the two fetched ones and the merged workbook.
    EXPECT_EQ(files_in_output().size(), 4u) << ::testing::PrintToString(files_in_output());
    // The slash of "PT A/B" cannot stand in a file name and becomes a hyphen.
    EXPECT_TRUE(std::filesystem::exists(output_.path() / "Maret - 2025 - PT A-B - 030.pdf"));
    // With no masa in the row, the name takes the label of the whole filter instead.
    EXPECT_TRUE(std::filesystem::exists(output_.path() / "Maret, April - 2025 - PT C - 033.pdf"));
    EXPECT_EQ(test::read_file(output_.path() / "Januari - 2024 - PT Lama - 031.pdf"), "%PDF kept");
    // Asks the portal what it really served, which shows that the PDF already present was not
    // fetched and then thrown away.
    Names served;
    for (const auto& e : portal_.events("pdf")) served.push_back(e.value("file", ""));
    EXPECT_EQ(served, (Names{"s1.pdf", "s4.pdf"}));
    EXPECT_TRUE(logged("   [SKIP PDF] Baris 2/4: Sudah ada: Januari - 2024 - PT Lama - 031.pdf"));
    EXPECT_TRUE(logged("   [SKIP] Baris 3: Tidak ada tombol PDF (032)"));
    // The audit speaks of all 4 rows although 2 were downloaded: the PDF already there and the row
    // without a button do not count as gaps. The DONE line below counts downloads only.
    EXPECT_TRUE(logged("   ✅ [AUDIT TABEL OK] Hal. 1 (Maret, April): Seluruh 4 PDF Faktur Masukan terverifikasi lengkap (100%)."));
    EXPECT_EQ(lines_at("DONE"), Names{"Total PDF Faktur Masukan berhasil diunduh: 2 dokumen."});
    EXPECT_EQ(export_keys(), Names{"Maret, April|1"});
    EXPECT_EQ(callbacks_, 1);
    ASSERT_TRUE(telegram_.wait_for_messages(2));
    EXPECT_EQ(telegram_texts().back(),
              "🤖 *PELLUM OPS*\n\n✅ *MISI SELESAI*\nDownload Prepop Faktur Pajak Masukan (Excel + 2 PDF) telah rampung!");
}

// The served name says nothing about the invoice, so a late file can only be told apart by what it
// contains. Both the file names and the text inside the files are checked.
TEST_P(PrepopMission, PdfsServedUnderOneNameOneOfThemLateAreEachNamedForTheirOwnInvoice) {
    // Every PDF comes as document.pdf; the first row's is later than its wait, so
    // its retry's copy and the first click's both come, the second during a later
    // row's wait. The later rows' PDFs take a while too.
    const Names numbers = {"04024030000238700", "04024030000512150", "04024030000600001", "04024030000700002"};
    json rows = json::array();
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        json row = invoice("PT " + std::string(1, static_cast<char>('A' + i)), numbers[i], "Maret", "document.pdf");
        row["late_ms"] = i == 0 ? 17500 : 8000;  // 70 and 32 seconds on the mission's clock
        rows.push_back(row);
    }
    portal_.set_state({{"prepop",
                        {{"data", {{"2025", {{"Maret", rows}}}}},
                         {"exports", {{"Maret|1", export_of(export_rows(rows))}}}}}});
    run([](const CallbackFinish& done) { jalankan_download_prepop_faktur("2025", {"Maret"}, done, true); });

    Names pdfs;
    for (const auto& name : files_in_output())
        if (name.ends_with(".pdf")) pdfs.push_back(name);
    const Names expected = {"Maret - 2025 - PT A - 04024030000238700.pdf", "Maret - 2025 - PT B - 04024030000512150.pdf",
                            "Maret - 2025 - PT C - 04024030000600001.pdf", "Maret - 2025 - PT D - 04024030000700002.pdf"};
    EXPECT_EQ(pdfs, expected);
    // Bounded by both lists, so a missing PDF shows up as the mismatch above and not as a read
    // past the end.
    for (std::size_t i = 0; i < expected.size() && i < pdfs.size(); ++i) {
        // The list of names would look right even if two PDFs had been swapped, so the invoice
        // number is looked for in the text of the first page.
        const auto text = pdf::read_page_texts(output_.path() / pdfs[i]).at(0);
        EXPECT_NE(text.find(numbers[i]), std::string::npos) << pdfs[i] << ": " << text;
    }
    EXPECT_EQ(portal_.events("pdf").size(), 5u);  // the first row twice
    EXPECT_TRUE(logged("   ✅ [AUDIT TABEL OK] Hal. 1 (Maret): Seluruh 4 PDF Faktur Masukan terverifikasi lengkap (100%)."));
    EXPECT_EQ(merged_numbers(), numbers);
}

// One row's PDF is lost for good. The rows after it must still get theirs, under their own names,
// and the loss must show in the audit, the progress text, the log and the closing notice.
TEST_P(PrepopMission, ARowWhosePdfNeverComesHoldsUpNoLaterRow) {
    const Names numbers = {"04024030000100001", "04024030000200002", "04024030000300003", "04024030000400004"};
    json rows = json::array();
    for (std::size_t i = 0; i < numbers.size(); ++i)
        rows.push_back(invoice("PT " + std::string(1, static_cast<char>('A' + i)), numbers[i], "Maret", "document.pdf"));
    // The first row is the one that fails, so all three others come after it and would show any
    // delay or mix-up it causes.
    rows[0]["never"] = true;
    portal_.set_state({{"prepop",
                        {{"data", {{"2025", {{"Maret", rows}}}}},
                         {"exports", {{"Maret|1", export_of(export_rows(rows))}}}}}});
    run([](const CallbackFinish& done) { jalankan_download_prepop_faktur("2025", {"Maret"}, done, true); });

    for (std::size_t i = 1; i < numbers.size(); ++i) {
        const std::string name = "Maret - 2025 - PT " + std::string(1, static_cast<char>('A' + i)) + " - " + numbers[i];
        EXPECT_TRUE(logged("   [OK PDF] Baris " + std::to_string(i + 1) + "/4: " + name + ".pdf")) << name;
        // The at(0) throws when no page could be read, so an empty PDF fails here as well.
        const auto text = pdf::read_page_texts(output_.path() / (name + ".pdf")).at(0);
        EXPECT_NE(text.find(numbers[i]), std::string::npos) << name << ": " << text;
    }
    EXPECT_TRUE(logged("   [AUDIT GAGAL] Baris 1 (Maret - 2025 - PT A - 04024030000100001): Timeout (Maret - 2025 - PT A - "
                       "04024030000100001)"));
    EXPECT_FALSE(logged("   ✅ [AUDIT TABEL OK] Hal. 1 (Maret): Seluruh 4 PDF Faktur Masukan terverifikasi lengkap (100%)."));
    // No download may stay behind under the name the portal gave it.
    for (const auto& name : files_in_output()) EXPECT_FALSE(name.starts_with("document")) << name;
    // A row left without its PDF makes the run partial, in the merge's line too.
    EXPECT_TRUE(logged("   [AUDIT TABEL BELUM LENGKAP] Hal. 1 (Maret): 1 dari 4 PDF Faktur Masukan tidak terunduh."));
    // The only export was received, so the Excel figures alone would mean full success; the one
    // missing PDF is what makes the result partial.
    const std::string summary = "1 dari 1 ekspor Excel diterima, 0 gagal, 0 masa dilewati, 1 PDF tidak terunduh";
    EXPECT_EQ(config::progress_text(), "Misi Download Faktur Selesai Sebagian: " + summary + ".");
    // Other SUCCESS lines are allowed here; only the one that announces a complete result is not.
    for (const auto& line : lines_at("SUCCESS")) EXPECT_FALSE(line.starts_with("BERHASIL!")) << line;
    const auto warnings = lines_at("WARN");
    // Stops the test before back() is called on an empty list.
    ASSERT_FALSE(warnings.empty());
    EXPECT_TRUE(warnings.back().starts_with("SEBAGIAN! File: REKAP_DATA_")) << warnings.back();
    EXPECT_TRUE(warnings.back().ends_with(" (" + summary + ")")) << warnings.back();
    ASSERT_TRUE(telegram_.wait_for_messages(2));
    // 3 PDFs is the four rows less the one that never came.
    EXPECT_EQ(telegram_texts().back(), "🤖 *PELLUM OPS*\n\n⚠️ *MISI SELESAI SEBAGIAN*\nDownload Prepop Faktur Pajak Masukan "
                                       "(Excel + 3 PDF): " + summary + ".");
}

// Here every month is a filter of its own, where the invoices go in pairs. Januari's three rows
// are shown two to a page and need two exports, Februari needs one, which makes three.
TEST_P(PrepopMission, OtherDocumentsGoMonthByMonthThroughEveryPage) {
    portal_.set_state({{"prepop",
                        {{"data",
                          {{"2025",
                            {{"Januari", {invoice("PT A", "D1", "Januari", ""), invoice("PT B", "D2", "Januari", ""),
                                          invoice("PT C", "D3", "Januari", "")}},
                             {"Februari", {invoice("PT D", "D4", "Februari", "")}}}}}},
                         {"exports",
                          {{"Januari|1", export_of({{"D1", "PT A"}, {"D2", "PT B"}})},
                           {"Januari|2", export_of({{"D3", "PT C"}})},
                           {"Februari|1", export_of({{"D4", "PT D"}})}}}}}});
    run([](const CallbackFinish& done) { jalankan_download_prepop_doklain("2025", {"Januari", "Februari"}, done); });

    EXPECT_EQ(merged_numbers(), (Names{"D1", "D2", "D3", "D4"}));
    EXPECT_EQ(portal_.events("export").size(), 3u);
    auto ok_lines = lines_at("OK");
    ok_lines.erase(ok_lines.begin(), ok_lines.begin() + 1);  // the profile confirmation
    EXPECT_EQ(ok_lines, (Names{"Selesai semua halaman untuk Januari.", "Selesai semua halaman untuk Februari."}));
    EXPECT_TRUE(logged("Download Hal. 2 (Januari)..."));
    EXPECT_EQ(config::progress_text(), "Misi Download Dokumen Lain Selesai.");
    EXPECT_EQ(callbacks_, 1);
    ASSERT_TRUE(telegram_.wait_for_messages(2));
    EXPECT_EQ(telegram_texts().back(), "🤖 *PELLUM OPS*\n\n✅ *MISI SELESAI*\nDownload Prepop Dokumen Lain telah rampung!");
}

// A Next still enabled on the stated last page is not pressed: it may move nothing,
// or go round to the first page and list every row again.
TEST_P(PrepopMission, ANextStillEnabledOnTheLastPageEndsThePagesThereWhetherOrNotItWraps) {
    for (const bool wraps : {false, true}) {
        // Names the round in a failure message, since both rounds run the same checks.
        SCOPED_TRACE(wraps);
        portal_.clear_events();
        // The merged workbook of the first round has to go, or merged_numbers would find two and
        // report their count in place of the numbers.
        for (const auto& e : std::filesystem::directory_iterator(output_.path())) std::filesystem::remove(e.path());
        portal_.set_state({{"prepop",
                            {{"page_size", 1},
                             {"next_never_disables", true},
                             {"wrap_past_last", wraps},
                             {"data",
                              {{"2025", {{"Januari", {invoice("PT A", "D1", "Januari", ""), invoice("PT B", "D2", "Januari", "")}}}}}},
                             {"exports",
                              {{"Januari|1", export_of({{"D1", "PT A"}})}, {"Januari|2", export_of({{"D2", "PT B"}})}}}}}});
        run([](const CallbackFinish& done) { jalankan_download_prepop_doklain("2025", {"Januari"}, done); });

        // Pressing Next on page 2 would show up here as a further key, and in the wrapping round
        // as "Januari|1" a second time.
        EXPECT_EQ(export_keys(), (Names{"Januari|1", "Januari|2"}));
        EXPECT_TRUE(logged("Batas halaman tercapai: Hal. 2 adalah halaman terakhir dari 2 halaman yang dinyatakan "
                           "paginasi untuk Januari."));
        EXPECT_EQ(merged_numbers(), (Names{"D1", "D2"}));
        EXPECT_EQ(config::progress_text(), "Misi Download Dokumen Lain Selesai.");
    }
    // One for each of the two rounds.
    EXPECT_EQ(callbacks_, 2);
}

// The endings of a run that got less than it asked for, each with its log line,
// progress text and notice.
TEST_P(PrepopMission, ARunThatMissedPagesOrExportsEndsPartialOrWithNothingDone) {
    // Two rows a page make two pages, so a fault can strike one page or both.
    const json rows = {invoice("PT A", "D1", "Januari", ""), invoice("PT B", "D2", "Januari", ""),
                       invoice("PT C", "D3", "Januari", "")};
    // The expected outcome is written out in full for the three places that report it, because
    // they must agree on the same figures.
    struct Case {
        const char* name;
        json faults;
        std::pair<std::string, std::string> line;  // level, text
        std::string progress;
        std::string notice;
    };
    // When both exports fail, 0 of 2 were received and the run counts as failed. When the second
    // page never shows its rows, its export is never asked for: that gives 1 of 1 with one page
    // unread, which is partial.
    const std::vector<Case> cases{
        {"every export fails",
         {{"prepop", {{"export_fails", {"Januari|1", "Januari|2"}}}}},
         {"ERR", "Tidak ada hasil: 0 dari 2 ekspor Excel diterima, 2 gagal, 0 masa dilewati."},
         "Misi Download Dokumen Lain Gagal: 0 dari 2 ekspor Excel diterima, 2 gagal, 0 masa dilewati.",
         "❌ *MISI GAGAL*\nDownload Prepop Dokumen Lain: 0 dari 2 ekspor Excel diterima, 2 gagal, 0 masa dilewati."},
        {"a page change that never brings its rows",
         {{"slow", {{"page_ms", 90000}}}},
         {"WARN", "Hasil sebagian: 1 dari 1 ekspor Excel diterima, 0 gagal, 0 masa dilewati, 1 halaman tidak terbaca."},
         "Misi Download Dokumen Lain Selesai Sebagian: 1 dari 1 ekspor Excel diterima, 0 gagal, 0 masa dilewati, 1 "
         "halaman tidak terbaca.",
         "⚠️ *MISI SELESAI SEBAGIAN*\nDownload Prepop Dokumen Lain: 1 dari 1 ekspor Excel diterima, 0 gagal, 0 masa "
         "dilewati, 1 halaman tidak terbaca."},
    };
    // The bot keeps the messages of all cases. Each run sends a start and a closing notice, so the
    // test waits for 2 after the first case and 4 after the second.
    std::size_t notices = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        portal_.clear_events();
        {
            // Without this the lines of the case before would still be found. The lock is the one
            // the log callback takes.
            std::lock_guard lock(log_mutex_);
            log_.clear();
        }
        json state = {{"slow", json::object()},
                      {"prepop",
                       {{"export_fails", json::array()},
                        {"data", {{"2025", {{"Januari", rows}}}}},
                        {"exports",
                         {{"Januari|1", export_of({{"D1", "PT A"}, {"D2", "PT B"}})},
                          {"Januari|2", export_of({{"D3", "PT C"}})}}}}}};
        // Objects are merged key by key, so a fault under "prepop" replaces only export_fails and
        // leaves the data and the exports as they are above.
        state.merge_patch(c.faults);
        portal_.set_state(state);
        run([](const CallbackFinish& done) { jalankan_download_prepop_doklain("2025", {"Januari"}, done); });

        // Looks for the line among others of its level, as a failed export also logs an ERR line
        // of its own.
        const auto at_level = lines_at(c.line.first);
        EXPECT_NE(std::find(at_level.begin(), at_level.end(), c.line.second), at_level.end())
            << ::testing::PrintToString(at_level);
        EXPECT_TRUE(lines_at("SUCCESS").empty());  // no "BERHASIL!"
        EXPECT_EQ(config::progress_text(), c.progress);
        ASSERT_TRUE(telegram_.wait_for_messages(notices += 2));
        EXPECT_EQ(telegram_texts().back(), "🤖 *PELLUM OPS*\n\n" + c.notice);
    }
    EXPECT_EQ(callbacks_, 2);
}

// The three invoices fit on one page, but the paginator announces more, so Next leads to a page
// without rows. That page must end the month and must not be exported.
TEST_P(PrepopMission, InvoicePagingEndsAtAnEmptyPageWhenThePaginatorCountsAhead) {
    portal_.set_state({{"prepop",
                        {{"total_ahead", true},
                         {"data",
                          {{"2025",
                            {{"Maret",
                              {invoice("PT A", "020", "Maret", ""), invoice("PT B", "021", "Maret", ""),
                               invoice("PT C", "022", "Maret", "")}}}}}},
                         {"exports", {{"Maret|1", export_of({{"020", "PT A"}, {"021", "PT B"}, {"022", "PT C"}})}}}}}});
    run([](const CallbackFinish& done) { jalankan_download_prepop_faktur("2025", {"Maret"}, done); });

    EXPECT_EQ(export_keys(), Names{"Maret|1"});
    EXPECT_TRUE(logged("Hal. 2 kosong; selesai untuk Maret."));
    // Goes with the keys above: the mission does not even announce a download of the empty page.
    EXPECT_FALSE(logged("Download Hal. 2 (Maret)..."));
    EXPECT_EQ(merged_numbers(), (Names{"020", "021", "022"}));
    // An empty page past the end is not a missed page, so the run ends complete and not partial.
    EXPECT_EQ(config::progress_text(), "Misi Download Faktur Selesai.");
    EXPECT_EQ(callbacks_, 1);
}

// A lost tick leaves the filter incomplete, or empty when nothing else was ticked, and an empty
// filter lists every month. The portal therefore also offers an export under "|1", the key without
// a month; it contains 050 from Mei, so using it would show in the keys and in the numbers.
TEST_P(PrepopMission, AMonthTickThatMissesIsTriedAgainAndNeverExportsTheUnfilteredList) {
    const json data = {{"2025",
                        {{"Maret", {invoice("PT A", "030", "Maret", "")}},
                         {"April", {invoice("PT B", "040", "April", "")}},
                         {"Maret, April", {invoice("PT A", "030", "Maret", ""), invoice("PT B", "040", "April", "")}},
                         {"Mei", {invoice("PT C", "050", "Mei", "")}}}}};
    struct Case {
        // How many clicks on Maret the portal ignores before one takes effect.
        int misses;  // of the Maret tick
        Names keys;
        Names numbers;
        std::string skip_line;
        std::string telegram;
    };
    // With one lost click the retry ticks Maret and the pair is exported as a whole. With nine the
    // mission gives up on Maret, exports April alone and reports one skipped month, so 1 of 1
    // exports still ends as partial.
    const std::vector<Case> cases{
        {1, {"Maret, April|1"}, {"030", "040"}, "",
         "✅ *MISI SELESAI*\nDownload Prepop Faktur Pajak (Excel) telah rampung!"},
        {9, {"April|1"}, {"040"}, "Masa Maret tidak bisa dipilih di filter; dilewati.",
         "⚠️ *MISI SELESAI SEBAGIAN*\nDownload Prepop Faktur Pajak (Excel): 1 dari 1 ekspor Excel diterima, 0 gagal, "
         "1 masa dilewati."},
    };
    std::size_t notices = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.misses);
        portal_.clear_events();
        // Leaves merged_numbers a single merged workbook to find in the second case.
        for (const auto& e : std::filesystem::directory_iterator(output_.path())) std::filesystem::remove(e.path());
        {
            std::lock_guard lock(log_mutex_);
            log_.clear();
        }
        portal_.set_state({{"prepop",
                            {{"ignore_ticks", {{"Maret", c.misses}}},
                             {"data", data},
                             {"exports",
                              {{"Maret, April|1", export_of({{"030", "PT A"}, {"040", "PT B"}})},
                               {"April|1", export_of({{"040", "PT B"}})},
                               {"|1", export_of({{"030", "PT A"}, {"040", "PT B"}, {"050", "PT C"}})}}}}}});
        run([](const CallbackFinish& done) { jalankan_download_prepop_faktur("2025", {"Maret", "April"}, done); });

        EXPECT_EQ(export_keys(), c.keys);
        EXPECT_EQ(merged_numbers(), c.numbers);
        // Expected in both cases, since even a single lost click makes the first check of the
        // filter fail.
        EXPECT_TRUE(logged("Filter Maret, April belum terpasang (masa Maret tidak terpilih). Mencoba ulang..."));
        // The first case skips nothing and so has no line to compare.
        if (!c.skip_line.empty()) {
            EXPECT_EQ(lines_at("SKIP"), Names{c.skip_line});
        }
        ASSERT_TRUE(telegram_.wait_for_messages(notices += 2));
        EXPECT_EQ(telegram_texts().back(), "🤖 *PELLUM OPS*\n\n" + c.telegram);
    }
}

// The filter's list has no Maret although the data has rows for it. The month must be skipped
// without an export: "|1" is offered again, so an export of the unfiltered list would leave its
// key and D2 as evidence.
TEST_P(PrepopMission, AMonthTheListLacksIsSkippedWithItsLineAndThePartialResult) {
    portal_.set_state({{"prepop",
                        {{"months", {"Januari", "Februari", "April"}},
                         {"data",
                          {{"2025",
                            {{"Februari", {invoice("PT A", "D1", "Februari", "")}},
                             {"Maret", {invoice("PT B", "D2", "Maret", "")}}}}}},
                         {"exports",
                          {{"Februari|1", export_of({{"D1", "PT A"}})},
                           {"|1", export_of({{"D1", "PT A"}, {"D2", "PT B"}})}}}}}});
    run([](const CallbackFinish& done) { jalankan_download_prepop_doklain("2025", {"Februari", "Maret"}, done); });

    EXPECT_EQ(export_keys(), Names{"Februari|1"});
    EXPECT_EQ(lines_at("SKIP"), Names{"Filter Maret tetap tidak terpasang (masa Maret tidak terpilih); dilewati tanpa ekspor."});
    EXPECT_EQ(merged_numbers(), Names{"D1"});
    EXPECT_TRUE(lines_at("SUCCESS").empty());
    // The skipped month is not counted as an export: one was asked for and one received, and the
    // skipped month alone makes the run partial.
    EXPECT_EQ(config::progress_text(),
              "Misi Download Dokumen Lain Selesai Sebagian: 1 dari 1 ekspor Excel diterima, 0 gagal, 1 masa dilewati.");
    ASSERT_TRUE(telegram_.wait_for_messages(2));
    EXPECT_EQ(telegram_texts().back(),
              "🤖 *PELLUM OPS*\n\n⚠️ *MISI SELESAI SEBAGIAN*\nDownload Prepop Dokumen Lain: 1 dari 1 ekspor Excel "
              "diterima, 0 gagal, 1 masa dilewati.");
}

// A failure in the middle must not end the paging. Page 3 is still exported, and the merge goes
// ahead with what was received.
TEST_P(PrepopMission, AFailingExportAmongSeveralIsAFailedExportNotSuccess) {
    const json rows = invoices(55, "Januari", 100);
    // The 55 invoices make pages of 25, 25 and 5. The third holds 150 to 154; the numbers 125 to
    // 149 of the second are the ones that must be absent from the result.
    const json first(rows.begin(), rows.begin() + 25), third(rows.begin() + 50, rows.end());
    portal_.set_state({{"prepop",
                        {{"data", {{"2025", {{"Januari", rows}}}}},
                         {"export_fails", {"Januari|2"}},
                         {"exports",
                          {{"Januari|1", export_of(export_rows(first))},
                           {"Januari|2", export_of(export_rows(first))},
                           {"Januari|3", export_of(export_rows(third))}}}}}});
    run([](const CallbackFinish& done) { jalankan_download_prepop_faktur("2025", {"Januari"}, done); });

    EXPECT_EQ(export_keys(), (Names{"Januari|1", "Januari|2", "Januari|3"}));
    EXPECT_EQ(lines_at("ERR"), Names{"Ekspor Excel Hal. 2 (Januari) gagal: file tidak diterima dalam 60 detik."});
    // 25 numbers from the first page and 5 from the third, 30 in all, sorted again after joining.
    Names merged = numbers_of(first);
    for (const auto& n : numbers_of(third)) merged.push_back(n);
    std::sort(merged.begin(), merged.end());
    EXPECT_EQ(merged_numbers(), merged);
    // The ERR line names the failed page, while this line gives the totals, so one does not
    // replace the other.
    const auto partial = lines_at("WARN");
    EXPECT_TRUE(std::find(partial.begin(), partial.end(),
                          "Hasil sebagian: 2 dari 3 ekspor Excel diterima, 1 gagal, 0 masa dilewati.") != partial.end());
    EXPECT_TRUE(lines_at("SUCCESS").empty());  // no "BERHASIL!"
    EXPECT_EQ(config::progress_text(),
              "Misi Download Faktur Selesai Sebagian: 2 dari 3 ekspor Excel diterima, 1 gagal, 0 masa dilewati.");
    ASSERT_TRUE(telegram_.wait_for_messages(2));
    EXPECT_EQ(telegram_texts().back(),
              "🤖 *PELLUM OPS*\n\n⚠️ *MISI SELESAI SEBAGIAN*\nDownload Prepop Faktur Pajak (Excel): 2 dari 3 ekspor "
              "Excel diterima, 1 gagal, 0 masa dilewati.");
}

// The folder is shared with the user and with other missions. Only files that came from this
// mission's own exports may be merged and removed, and here two foreign workbooks appear at
// different moments of the run.
TEST_P(PrepopMission, WorkbooksThatNoExportClickProducedAreNeverMergedOrDeleted) {
    portal_.set_state({{"slow", {{"export_ms", 1500}}},
                       {"prepop",
                        {
                         {"data",
                          {{"2025",
                            {{"Januari", {invoice("PT A", "D1", "Januari", "")}},
                             {"Februari", {invoice("PT B", "D2", "Februari", "")}}}}}},
                         {"exports",
                          {{"Januari|1", export_of({{"D1", "PT A"}})}, {"Februari|1", export_of({{"D2", "PT B"}})}}}}}});
    const auto user_file = output_.path() / "catatan saya.xlsx";
    const auto recap_file = output_.path() / "REKAP_BUPOT_1.xlsx";
    // The user saves a workbook into the folder while the mission runs, between two exports.
    std::thread user([&] {
        // If the event does not come within the limit the file is never written, and the check for
        // its existence below reports it.
        if (portal_.wait_for_events("refresh", 2, std::chrono::seconds(120)))
            xlsx::write_table(xlsx::Table{{"NomorFaktur"}, {{"MINE"}}}, user_file);
    });
    run([&](const CallbackFinish& done) {
        jalankan_download_prepop_doklain("2025", {"Januari", "Februari"}, [&] {
            done();
            // Another mission's recap written while this one's merge has yet to read the folder.
            xlsx::write_table(xlsx::Table{{"Nama"}, {{"recap"}}}, recap_file);
        });
    });
    // The thread must have ended before its file is read, and a std::thread destroyed without a
    // join would end the whole program.
    user.join();

    // The other recap does not disturb this helper, which looks only at names beginning with
    // REKAP_DATA_.
    EXPECT_EQ(merged_numbers(), (Names{"D1", "D2"}));
    ASSERT_TRUE(std::filesystem::exists(user_file));
    ASSERT_TRUE(std::filesystem::exists(recap_file));
    // Reads the content too, since a file could still be there under its name and yet have been
    // overwritten.
    EXPECT_EQ(test::read_back_with_openpyxl(user_file).at(0).at("cells").at("A2").at("value"), "MINE");
    EXPECT_EQ(test::read_back_with_openpyxl(recap_file).at(0).at("cells").at("A2").at("value"), "recap");
    // The two foreign workbooks and the merged one; the exports themselves are gone.
    EXPECT_EQ(files_in_output().size(), 3u) << ::testing::PrintToString(files_in_output());
    EXPECT_EQ(lines_at("SUCCESS").size(), 1u);
}

// A new workbook turning up while an export is awaited looks much like the export. It must not be
// taken for it: Februari still counts as failed, and the file stays as the user saved it.
TEST_P(PrepopMission, AWorkbookTheUserSavesDuringAnExportsWaitIsKeptAndTheExportCountsAsMissing) {
    portal_.set_state({{"prepop",
                        {{"data",
                          {{"2025",
                            {{"Januari", {invoice("PT A", "D1", "Januari", "")}},
                             {"Februari", {invoice("PT B", "D2", "Februari", "")}}}}}},
                         {"export_fails", {"Februari|1"}},
                         {"exports",
                          {{"Januari|1", export_of({{"D1", "PT A"}})}, {"Februari|1", export_of({{"D2", "PT B"}})}}}}}});
    const auto user_file = output_.path() / "catatan saya.xlsx";
    // February's export brings no file; the user saves a workbook while its wait runs.
    std::thread user([&] {
        // The second export event is Februari's, so the file appears while the mission is waiting
        // for that download.
        if (portal_.wait_for_events("export", 2, std::chrono::seconds(120)))
            xlsx::write_table(xlsx::Table{{"NomorFaktur"}, {{"MINE"}}}, user_file);
    });
    run([](const CallbackFinish& done) { jalankan_download_prepop_doklain("2025", {"Januari", "Februari"}, done); });
    user.join();

    EXPECT_EQ(merged_numbers(), Names{"D1"});
    ASSERT_TRUE(std::filesystem::exists(user_file));
    EXPECT_EQ(test::read_back_with_openpyxl(user_file).at(0).at("cells").at("A2").at("value"), "MINE");
    const auto warnings = lines_at("WARN");
    // Counted, not just searched for, because the warning must come once for the file and not be
    // repeated.
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(),
                         "File Excel catatan saya.xlsx bukan hasil ekspor misi ini; dibiarkan dan tidak digabung."),
              1);
    EXPECT_EQ(lines_at("ERR"), Names{"Ekspor Excel Hal. 1 (Februari) gagal: file tidak diterima dalam 60 detik."});
    EXPECT_TRUE(std::find(warnings.begin(), warnings.end(),
                          "Hasil sebagian: 1 dari 2 ekspor Excel diterima, 1 gagal, 0 masa dilewati.") != warnings.end());
    EXPECT_TRUE(lines_at("SUCCESS").empty());  // no "BERHASIL!"
}

// The second page shows its rows late but does show them. The mission has to go on waiting for the
// rows and must not press Next again.
TEST_P(PrepopMission, OtherDocumentsGetASecondTryOnASlowPageChange) {
    portal_.set_state({{"slow", {{"page_ms", 4500}}},
                       {"prepop",
                        {
                         {"data",
                          {{"2025",
                            {{"Januari", {invoice("PT A", "D1", "Januari", ""), invoice("PT B", "D2", "Januari", ""),
                                          invoice("PT C", "D3", "Januari", "")}}}}}},
                         {"exports",
                          {{"Januari|1", export_of({{"D1", "PT A"}, {"D2", "PT B"}})},
                           {"Januari|2", export_of({{"D3", "PT C"}})}}}}}});
    run([](const CallbackFinish& done) { jalankan_download_prepop_doklain("2025", {"Januari"}, done); });

    // The paginator took the click at once; another click would have skipped a page.
    EXPECT_TRUE(logged("Transisi Hal. 1 -> 2 lambat, menunggu baris tabel..."));
    // One page change in total; a second would mean that the paginator had been clicked twice.
    EXPECT_EQ(portal_.events("page").size(), 1u);
    EXPECT_EQ(export_keys(), (Names{"Januari|1", "Januari|2"}));
    EXPECT_EQ(merged_numbers(), (Names{"D1", "D2", "D3"}));
    // Slowness alone does not make a run partial when every page was exported in the end.
    EXPECT_EQ(config::progress_text(), "Misi Download Dokumen Lain Selesai.");
}

// The switch to 25 rows a page answers slowly: the paginator shows 25 at once and
// the table its first 10 rows for seconds. A page exported before its rows came
// would hold 10, and the next page would start at row 26. Slower than the switch's
// own wait, the export still waits for the rows.
struct SlowRowsSwitch {
    const char* name;
    // How long the portal holds back the table's rows after the page size was changed, in
    // milliseconds.
    int rows_ms;
    // Whether the mission still sees the switch succeed. If false, it gives up waiting and must
    // log its warning about the 25 rows, yet export every invoice all the same.
    bool switch_counted;
};

// GoogleTest finds this by the argument's type and prints the case's name in its messages in place
// of the raw bytes.
void PrintTo(const SlowRowsSwitch& c, std::ostream* os) { *os << c.name; }

// The parameter is a pair here, the slow case and the build, so each case runs on every build.
class PrepopSlowRowsSwitch
    : public fakes::OnEveryBuild<PrepopMissionFixture, std::tuple<SlowRowsSwitch, fakes::PortalBuild>> {};

TEST_P(PrepopSlowRowsSwitch, EveryInvoiceIsExportedFromAPageWhoseRowsHadCome) {
    const auto& c = std::get<0>(GetParam());
    // 35 invoices make pages of 25 and 10 once the switch to 25 has taken effect.
    const json rows = invoices(35, "Januari", 100);
    const json first(rows.begin(), rows.begin() + 25), second(rows.begin() + 25, rows.end());
    portal_.set_state({{"slow", {{"rows_ms", c.rows_ms}}},
                       {"prepop",
                        {{"page_size", 10},
                         {"data", {{"2025", {{"Januari", rows}}}}},
                         {"exports",
                          {{"Januari|1", export_of(export_rows(first))},
                           {"Januari|2", export_of(export_rows(second))}}}}}});
    run([](const CallbackFinish& done) { jalankan_download_prepop_faktur("2025", {"Januari"}, done); });

    EXPECT_EQ(export_keys(), (Names{"Januari|1", "Januari|2"}));
    // Collects the numbers the page listed at the moment of each export. The workbooks would not
    // do, as their content is fixed by the key: a page exported too early would deliver the full
    // file while showing only 10 rows.
    Names exported;
    for (const auto& e : portal_.events("export"))
        for (const auto& number : e["numbers"]) exported.push_back(number.get<std::string>());
    std::sort(exported.begin(), exported.end());
    EXPECT_EQ(exported, numbers_of(rows));
    // The page size was changed once and not asked for again, even when the mission gave up
    // waiting for it.
    EXPECT_EQ(portal_.events("rows").size(), 1u);
    const auto warnings = lines_at("WARN");
    const bool switch_failed =
        std::find(warnings.begin(), warnings.end(),
                  "Gagal set RPP 25 (Gunakan default): tabel belum memuat 25 baris per halaman") != warnings.end();
    // The warning must appear exactly in the case where the switch outlasts its wait, and must be
    // absent in the other.
    EXPECT_EQ(switch_failed, !c.switch_counted);
    EXPECT_EQ(lines_at("SUCCESS").size(), 1u);
    // A switch given up on is only a warning: all rows were exported, so the result is complete.
    EXPECT_EQ(config::progress_text(), "Misi Download Faktur Selesai.");
}

// Combines the two delays with each build and names every test after both.
INSTANTIATE_TEST_SUITE_P(Cases, PrepopSlowRowsSwitch,
                         ::testing::Combine(::testing::Values(SlowRowsSwitch{"SlowerThanTheOverlayWait", 3000, true},
                                                              SlowRowsSwitch{"SlowerThanTheSwitchsOwnWait", 7000, false}),
                                            fakes::every_portal_build()),
                         fakes::CaseOnBuildName{});

// Answering no to the profile question is the user's choice and not an error, so no closing notice
// is sent. The merge step still runs and finds nothing new.
TEST_P(PrepopMission, ARefusedProfileStopsWithoutErrorNoticeAndStillMerges) {
    run([](const CallbackFinish& done) { jalankan_download_prepop_doklain("2025", {"Januari"}, done); },
        platform::BoxAnswer::declined);

    // The first line comes from the refusal, the second from the end of the mission. A window
    // closed in mid-run, tested below, logs only the second.
    EXPECT_EQ(lines_at("STOP"), (Names{"Dibatalkan oleh Pengguna.", "Misi dibatalkan."}));
    EXPECT_EQ(config::progress_text(), "Dibatalkan User.");
    EXPECT_EQ(callbacks_, 1);
    EXPECT_TRUE(logged("Tidak ada file baru."));
    ASSERT_TRUE(telegram_.wait_for_messages(1));
    // Any second notice would be the fault; give it the time a notice takes to arrive.
    EXPECT_FALSE(telegram_.wait_for_messages(2, std::chrono::seconds(2)));
    EXPECT_EQ(telegram_texts().size(), 1u);  // the start notice only
}

// Losing the browser in mid-run normally looks like a failure. With the user's stop requested it
// must end as a cancelled mission, with no ERR line and no notice beyond the first.
TEST_P(PrepopMission, AWindowClosedMidMissionEndsItAsTheUsersWithoutAnErrorNotice) {
    portal_.set_state({{"prepop",
                        {{"data", {{"2025", {{"Januari", {invoice("PT A", "D1", "Januari", "")}},
                                             {"Februari", {invoice("PT B", "D2", "Februari", "")}}}}}},
                         {"exports",
                          {{"Januari|1", export_of({{"D1", "PT A"}})}, {"Februari|1", export_of({{"D2", "PT B"}})}}}}}});
    std::thread closer([this] {
        // What the shell does when its window closes, once January's export is in.
        if (portal_.wait_for_events("refresh", 2, std::chrono::seconds(120))) {
            // Requested before the driver is ended, so that when the mission notices the lost
            // browser the stop is already on record and the loss is not reported as an error.
            config::request_user_stop();
            platform::use<platform::Processes>().end_all_started("chromedriver");
        }
    });
    run([](const CallbackFinish& done) { jalankan_download_prepop_doklain("2025", {"Januari", "Februari"}, done); });
    // Joined before the checks, so the thread cannot touch the portal while the fixture is being
    // taken down.
    closer.join();

    EXPECT_EQ(lines_at("STOP"), Names{"Misi dibatalkan."});
    EXPECT_TRUE(lines_at("ERR").empty()) << ::testing::PrintToString(lines_at("ERR"));
    EXPECT_EQ(config::progress_text(), "Dibatalkan User.");
    EXPECT_EQ(callbacks_, 1);
    ASSERT_TRUE(telegram_.wait_for_messages(1));
    EXPECT_FALSE(telegram_.wait_for_messages(2, std::chrono::seconds(2))) << "the start notice only";
}

// Unlike a stop by the user, this is reported everywhere: in the log, the progress text, a message
// box and a second notice. The finish callback and the merge still run.
TEST_P(PrepopMission, ABrowserThatCannotStartIsASystemError) {
    auto s = config::settings();
    s.CHROMIUM_PATH = scratch_ / "no-such-browser";
    // s is a copy, so the changed path has no effect until it is installed. SetUp has already
    // installed the other values it carries.
    config::install_settings(s);
    run([](const CallbackFinish& done) { jalankan_download_prepop_faktur("2025", {"Januari"}, done); });

    ASSERT_EQ(lines_at("ERR").size(), 1u);
    // Finding the text at position 0 means the line begins with it. What follows is the cause of
    // the failure, whose wording the test leaves open.
    EXPECT_EQ(lines_at("ERR").front().rfind("System Error: ", 0), 0u);
    EXPECT_EQ(config::progress_text().rfind("Error Sistem: ", 0), 0u);
    EXPECT_EQ(box_->titles, Names{"Browser Error"});
    EXPECT_EQ(callbacks_, 1);
    EXPECT_TRUE(logged("Tidak ada file baru."));
    ASSERT_TRUE(telegram_.wait_for_messages(2));
    EXPECT_EQ(telegram_texts().back().rfind("🤖 *PELLUM OPS*\n\n❌ *SISTEM ERROR*\nMisi Download Faktur terhenti karena:\n", 0),
              0u);
}

// Tests written with TEST_P run only through an instantiation; this one runs each PrepopMission
// test on every build and puts the build into its name.
INSTANTIATE_TEST_SUITE_P(Builds, PrepopMission, fakes::every_portal_build(), fakes::BuildTestName{});

}  // namespace
}  // namespace pellum::modules::excel_prepop
