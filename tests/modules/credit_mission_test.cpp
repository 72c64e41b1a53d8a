// The two crediting missions against the fake portal in a real Chromium, with the
// clock scaled so that the missions' pauses and waits take a fifth.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <chrono>
#include <thread>

#include "config/progress_text.h"
#include "config/settings.h"
#include "fake_bot_api.h"
#include "mission_doubles.h"
#include "mission_settings.h"
#include "modules/credit_process.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/processes.h"
#include "platform/seam.h"
#include "portal/browser_options.h"
#include "portal/browser_test_run.h"
#include "portal/every_build.h"
#include "portal/fake_portal.h"
#include "services/log.h"
#include "temp_folder.h"
#include "test_settings.h"
#include "xlsx/table_writer.h"

namespace pellum::modules {
namespace {

using nlohmann::json;

using testing::AnsweringBox;
using testing::install_mission_settings;

// A line as the log callback delivers it, with its prefix still in front; lines_at cuts that off.
struct LogEntry {
    std::string line;
    std::string level;
};

// One workbook row: NomorFaktur, MasaAsal, TahunAsal, MasaTujuan, TahunTujuan, Aksi.
using Row = std::vector<std::string>;

// Serves for documents as well, since both portal lists take records of this shape. The period is
// the month's name, with the year held apart.
json invoice(const std::string& number, const std::string& period, const std::string& year = "2025") {
    return {{"number", number}, {"seller", "PT Penjual " + number}, {"period", period}, {"year", year}};
}

// Runs a crediting mission against a fake portal and a fake bot API, then lets tests compare what
// the portal recorded, what was logged and what was sent to the chat. The folders, fakes and log
// belong to one test, so nothing carries over to the next.
class CreditMissionFixture : public ::testing::Test {
protected:
    explicit CreditMissionFixture(fakes::PortalBuild build) : portal_(build) {}
    void SetUp() override {
        // Adds the two list pages to the shared mission settings. The refresh limit is set high so
        // that ordinary tests see no extra page load; the reload test lowers it to 2.
        install_mission_settings(portal_, telegram_, output_.path(), profile_.path(), [this](config::Settings& s) {
            s.URL_INPUT_TAX = portal_.url("/e-invoice-portal/id-ID/input-tax");
            s.URL_SPECIAL_INPUT_TAX = portal_.url("/e-invoice-portal/id-ID/special-input-tax");
            s.BATAS_WAKTU_REFRESH = 1500;
        });
        // A fatal assertion in a helper returns only from that helper, so SetUp has to look for
        // one and stop by itself.
        if (HasFatalFailure()) return;
        services::set_log_stream_callback([this](const std::string& line, const std::string& level) {
            // The same lock is taken in lines_at, so a line logged from another thread cannot
            // disturb a reader.
            std::lock_guard lock(log_mutex_);
            log_.push_back({line, level});
        });
        // the detail form fills its number a moment after it opens, as the portal's does
        portal_.set_state({{"login", {{"redirect_after_ms", 100}}}, {"slow", {{"detail_ms", 100}}}});
    }
    // The callback holds a pointer to this fixture and must be gone before the fixture is
    // destroyed.
    void TearDown() override { services::set_log_stream_callback(nullptr); }

    // Writes the rows as the mission's input and returns the path. The name is fixed, so a second
    // call in the same test replaces the first workbook. Each row needs as many cells as there are
    // columns.
    std::string workbook(const std::vector<Row>& rows,
                         std::vector<std::string> columns = {"NomorFaktur", "MasaAsal", "TahunAsal", "MasaTujuan",
                                                             "TahunTujuan", "Aksi"}) {
        xlsx::Table table;
        table.columns = std::move(columns);
        table.rows = rows;
        const auto path = output_.path() / "kredit.xlsx";
        xlsx::write_table(table, path);
        return path.string();
    }

public:
    // Public because the table of lost clicks, outside the fixture, names its values.
    enum class Mission { invoices, documents };

protected:
    // The mission runs to its end before this returns, so tests can check events and log straight
    // away. Chat notices are the exception and are waited for.
    void run(Mission mission, const std::string& path, platform::BoxAnswer answer = platform::BoxAnswer::yes) {
        box_ = std::make_shared<AnsweringBox>(answer);
        // Replaces the real message box for this call only; the previous one is back in place when
        // the scope ends.
        platform::Override<platform::MessageBox> boxes(box_);
        const auto done = [this] { ++callbacks_; };
        if (mission == Mission::invoices)
            credit_process::jalankan_faktur_pajak_credit(path, done);
        else
            credit_process::jalankan_dokumen_lain_credit(path, done);
    }

    std::vector<std::string> lines_at(const std::string& level) {
        // Returns the messages of one level in the order logged. The search for the bracket that
        // closes the prefix begins at offset 11, and the 2 added steps over the bracket and the
        // space after it.
        std::lock_guard lock(log_mutex_);
        std::vector<std::string> out;
        for (const auto& e : log_)
            if (e.level == level) out.push_back(e.line.substr(e.line.find("] ", 11) + 2));
        return out;
    }
    // The credit events: number, action, target period and year as the form held them.
    std::vector<std::vector<std::string>> credits() {
        // A target period that was never chosen may be null, and json's value() throws on a null
        // where a string is expected. Such a period is therefore turned into an empty string
        // first.
        std::vector<std::vector<std::string>> out;
        for (const auto& e : portal_.events("credit"))
            out.push_back({e.value("number", ""), e.value("action", ""), e["masa"].is_string() ? e.value("masa", "") : "",
                           e.value("tahun", "")});
        return out;
    }
    // Loads of the list page itself (not of a detail form).
    std::size_t list_loads(const std::string& path) {
        // A detail form loads with a query string, so an empty search marks the list itself. Back
        // to the list counts as a load too, which the expected totals rely on.
        std::size_t n = 0;
        for (const auto& e : portal_.events("load"))
            if (e.value("page", "") == path && e.value("search", "").empty()) ++n;
        return n;
    }
    // Texts as the requests carried them, in order of arrival, whether or not the bot API accepted
    // them. Accepted ones come from delivered_texts.
    std::vector<std::string> telegram_texts() {
        std::vector<std::string> texts;
        for (const auto& request : telegram_.requests_of("sendMessage"))
            texts.push_back(json::parse(request.body).value("text", ""));
        return texts;
    }
    // Order is kept, so tests can also check which record was handled first.
    std::vector<std::string> numbers_of(const std::string& event) {
        std::vector<std::string> out;
        for (const auto& e : portal_.events(event)) out.push_back(e.value("number", ""));
        return out;
    }

    // Members are destroyed in reverse order, so this one goes last, after the portal, bot and
    // folders that the installed settings refer to.
    test::TestSettings settings_;
    test::TempFolder output_;
    test::TempFolder profile_;
    fakes::FakePortal portal_;
    test::FakeBotApi telegram_;
    // A pause of five seconds in the mission takes one second here. It lasts as long as the
    // fixture, so each run in a test is scaled alike.
    platform::Override<platform::Clock> clock_{std::make_shared<platform::ScaledClock>(0.2)};
    std::shared_ptr<AnsweringBox> box_;
    // Counts finished missions. One run must add exactly one, however it ends.
    std::atomic<int> callbacks_{0};
    std::mutex log_mutex_;
    std::vector<LogEntry> log_;
};

// Repeats each test on the portal builds supplied by the instantiation at the end.
class CreditMission : public fakes::OnEveryBuild<CreditMissionFixture> {};

TEST_P(CreditMission, InvoicesAreCreditedAndUncreditedWithTheirTargetPeriodAndYear) {
    portal_.set_state({{"input_tax",
                        {
                         {"data", {invoice("0400250001", "Maret"), invoice("0400250002", "April"),
                                   invoice("0400250003", "Maret")}}}}});
    // Row one has spaces around its number, which must not reach the search. Row two leaves the
    // source period and target year empty: the first means no period filter, and the second ends
    // as 2025 on the form, the same as its source year.
    const auto path = workbook({{" 0400250001 ", "Maret", "2025", "Mei", "2026", "Kredit"},
                                {"0400250002", "", "2025", "Juni", "", "TIDAK DIKREDITKAN"}});
    run(Mission::invoices, path);

    // The third listed invoice is in no workbook row and must not appear.
    EXPECT_EQ(credits(), (std::vector<std::vector<std::string>>{{"0400250001", "credit", "Mei", "2026"},
                                                                {"0400250002", "uncredit", "Juni", "2025"}}));
    const auto searches = portal_.events("search");
    ASSERT_EQ(searches.size(), 2u);
    EXPECT_EQ(searches[0]["number"], "0400250001");
    EXPECT_EQ(searches[0]["year"], "2025");
    EXPECT_EQ(searches[0]["status"], "APPROVED");
    EXPECT_EQ(searches[0]["period"], json::array({"Maret"}));
    EXPECT_EQ(searches[1]["period"], json::array());  // an empty MasaAsal clears the period filter
    EXPECT_EQ(list_loads("/e-invoice-portal/id-ID/input-tax"), 3u);  // opened, then reached by Back after each row
    // Numbers are logged already trimmed.
    EXPECT_EQ(lines_at("PROC"), (std::vector<std::string>{"Item 1/2: 0400250001", "Item 2/2: 0400250002"}));
    EXPECT_EQ(lines_at("DONE"), std::vector<std::string>{"MISSION COMPLETE: Semua Data Faktur Selesai."});
    EXPECT_EQ(config::progress_text(), "Misi Faktur Pajak Selesai.");
    EXPECT_EQ(callbacks_, 1);
    // The start notice and the closing notice; the exact texts and their order are compared below.
    ASSERT_TRUE(telegram_.wait_for_messages(2));
    EXPECT_EQ(telegram_texts(),
              (std::vector<std::string>{
                  "🤖 *PELLUM OPS*\n\n🚀 *MISI DIMULAI*\nProses Bulk Kredit Faktur Pajak Masukan.\nTotal Data: 2 baris.",
                  "🤖 *PELLUM OPS*\n\n✅ *MISI SELESAI*\nProses Bulk Kredit Faktur Pajak telah rampung! (2/2 data "
                  "dieksekusi)."}));
}

TEST_P(CreditMission, AnInvoiceMissingFromTheListFailsItsRowAndTheNextIsCredited) {
    // Only the second row's number is listed, so the first search comes back empty and there is no
    // form to open.
    portal_.set_state({{"input_tax", {{"data", {invoice("0400250002", "April")}}}}});
    const auto path = workbook({{"0400259999", "", "2025", "Mei", "", "Kredit"},
                                {"0400250002", "", "2025", "Mei", "", "Kredit"}});
    run(Mission::invoices, path);

    EXPECT_EQ(lines_at("ERR"), std::vector<std::string>{"Err 0400259999: Gagal masuk detail"});
    // The failed row must leave the page fit for the next one. Its empty target year again ends as
    // 2025.
    EXPECT_EQ(credits(), (std::vector<std::vector<std::string>>{{"0400250002", "credit", "Mei", "2025"}}));
    ASSERT_TRUE(telegram_.wait_for_messages(2));
    EXPECT_EQ(telegram_texts().back(), "🤖 *PELLUM OPS*\n\n⚠️ *MISI SELESAI SEBAGIAN*\nProses Bulk Kredit Faktur Pajak: 1/2 "
                                       "data dieksekusi, terlewat 1 baris.");
    EXPECT_EQ(config::progress_text(), "Misi Faktur Pajak Selesai Sebagian: 1/2 data dieksekusi, terlewat 1 baris.");
    // DONE is kept for a complete run; one missed row is enough to withhold it.
    EXPECT_TRUE(lines_at("DONE").empty());
}

// The first row's edit button stands in when no row shows the number: the form
// it opens belongs to another invoice, which must not be credited.
TEST_P(CreditMission, AFormOfAnotherInvoiceIsNeverCredited) {
    // With the number filter ignored, the search for 0400250001 still shows 0400250007, and its
    // edit button opens a form that looks perfectly usable. Only comparing the number on the form
    // tells them apart.
    portal_.set_state({{"input_tax",
                        {{"ignore_number_filter", true}, {"data", {invoice("0400250007", "Maret")}}}}});
    const auto path = workbook({{"0400250001", "", "2025", "Mei", "", "Kredit"}});
    run(Mission::invoices, path);

    EXPECT_TRUE(credits().empty());
    // Two errors: the row's own and the closing summary. A run that credits nothing closes as an
    // error, a partial one as a warning.
    EXPECT_EQ(lines_at("ERR"),
              (std::vector<std::string>{"Err 0400250001: Detail yang terbuka bernomor 0400250007, bukan 0400250001",
                                        "Tidak ada hasil: 0/1 data dieksekusi, terlewat 1 baris."}));
    EXPECT_TRUE(lines_at("DONE").empty());
    // The ending has three forms: Selesai when each row went through, Selesai Sebagian when some
    // did, and Gagal when none did.
    EXPECT_EQ(config::progress_text(), "Misi Faktur Pajak Gagal: 0/1 data dieksekusi, terlewat 1 baris.");
}

TEST_P(CreditMission, ARefusedProfileStopsWithoutCreditingOrTelegram) {
    portal_.set_state({{"input_tax", {{"data", {invoice("0400250001", "Maret")}}}}});
    // The invoice is listed and the row is valid, so only the declined box can explain the missing
    // credit.
    run(Mission::invoices, workbook({{"0400250001", "", "2025", "Mei", "", "Kredit"}}), platform::BoxAnswer::declined);

    EXPECT_EQ(lines_at("STOP"), (std::vector<std::string>{"Dibatalkan oleh Pengguna.", "Misi dibatalkan."}));
    EXPECT_EQ(config::progress_text(), "Dibatalkan User.");
    EXPECT_TRUE(credits().empty());
    EXPECT_EQ(callbacks_, 1);
    // The start notice has gone out by the time the box is declined. No closing notice follows,
    // which can only be shown by waiting and getting nothing.
    ASSERT_TRUE(telegram_.wait_for_messages(1));
    EXPECT_FALSE(telegram_.wait_for_messages(2, std::chrono::seconds(2)));  // the start notice only
}

TEST_P(CreditMission, AMissingOrUnreadableWorkbookEndsBeforeTheBrowser) {
    // Four runs share one log: no path, a path to nothing, then an unreadable file for each
    // mission. The expected lists below follow this order.
    run(Mission::invoices, "");
    run(Mission::documents, (output_.path() / "tidak-ada.xlsx").string());
    // The file exists but is plain text, so the run gets past the existence check and fails when
    // reading.
    test::write_file(output_.path() / "rusak.xlsx", "bukan excel");
    run(Mission::invoices, (output_.path() / "rusak.xlsx").string());
    run(Mission::documents, (output_.path() / "rusak.xlsx").string());

    // A missing file is logged at level ERROR as well as ERR; an unreadable one only at ERR.
    EXPECT_EQ(lines_at("ERROR"), (std::vector<std::string>{"File Faktur belum dipilih!", "File Dokumen belum dipilih!"}));
    const auto errors = lines_at("ERR");
    // One line for each missing file and two for each unreadable one: 1 + 1 + 2 + 2.
    ASSERT_EQ(errors.size(), 6u);
    EXPECT_EQ(errors[0], "Berhenti di persiapan: file Excel tidak ada.");
    EXPECT_EQ(errors[1], "Berhenti di persiapan: file Excel tidak ada.");
    EXPECT_EQ(errors[2].rfind("Gagal baca file excel: ", 0), 0u) << errors[2];
    EXPECT_EQ(errors[3], "Berhenti di persiapan: file Excel tidak dapat dibaca.");
    EXPECT_EQ(errors[4].rfind("Gagal baca file: ", 0), 0u) << errors[4];
    EXPECT_EQ(errors[5], "Berhenti di persiapan: file Excel tidak dapat dibaca.");
    EXPECT_EQ(callbacks_, 4);
    // No page was ever requested, so preparation ended before the portal was touched.
    EXPECT_TRUE(portal_.events("load").empty());
    ASSERT_TRUE(telegram_.wait_for_messages(4));
    auto texts = telegram_texts();
    // Sorted so that the comparison does not depend on the order in which the four notices
    // arrived. The expected list is alphabetical too, with Dokumen before Faktur.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "🤖 *PELLUM OPS*\n\n❌ *MISI GAGAL*\nProses Bulk Kredit Dokumen Lain berhenti di persiapan: file "
                         "Excel tidak ada.",
                         "🤖 *PELLUM OPS*\n\n❌ *MISI GAGAL*\nProses Bulk Kredit Dokumen Lain berhenti di persiapan: file "
                         "Excel tidak dapat dibaca.",
                         "🤖 *PELLUM OPS*\n\n❌ *MISI GAGAL*\nProses Bulk Kredit Faktur Pajak berhenti di persiapan: file "
                         "Excel tidak ada.",
                         "🤖 *PELLUM OPS*\n\n❌ *MISI GAGAL*\nProses Bulk Kredit Faktur Pajak berhenti di persiapan: file "
                         "Excel tidak dapat dibaca."}));
}

TEST_P(CreditMission, ABrowserClosedMidMissionIsASystemError) {
    portal_.set_state({{"input_tax",
                        {{"data", {invoice("0400250001", "Maret"), invoice("0400250002", "Maret")}}}}});
    // The mission blocks the test's thread, so a second one ends the driver. The first search
    // event proves that the mission is past login and at work on a row.
    std::thread closer([this] {
        if (portal_.wait_for_events("search", 1, std::chrono::seconds(60)))
            platform::use<platform::Processes>().end_all_started("chromedriver");
    });
    run(Mission::invoices, workbook({{"0400250001", "", "2025", "Mei", "", "Kredit"},
                                     {"0400250002", "", "2025", "Mei", "", "Kredit"}}));
    // Joined before the checks, because the thread uses the fixture and must not outlive the test.
    closer.join();

    EXPECT_EQ(callbacks_, 1);
    EXPECT_TRUE(lines_at("DONE").empty());
    const auto errors = lines_at("ERR");
    ASSERT_FALSE(errors.empty());
    // Rows may log errors of their own before the mission gives up, so only the last one is
    // compared, and only by its opening.
    EXPECT_EQ(errors.back().rfind("System Error: ", 0), 0u) << errors.back();
    EXPECT_EQ(config::progress_text().rfind("Error Sistem: ", 0), 0u);
    ASSERT_TRUE(telegram_.wait_for_messages(2));
    EXPECT_EQ(telegram_texts().back().rfind("🤖 *PELLUM OPS*\n\n❌ *SISTEM ERROR*\nMisi Faktur Pajak terhenti karena:\n", 0),
              0u);
}

TEST_P(CreditMission, ADriversFailureTextReachesTheChatWhole) {
    // Names under .invalid never resolve, so opening the login page fails in the browser itself.
    // The resulting error text is full of underscores, which matter to the chat's markup.
    auto s = config::settings();
    s.URL_LOGIN = "http://portal.invalid/identityproviderportal/Account/Login";
    config::install_settings(s);
    run(Mission::invoices, workbook({{"0400250001", "", "2025", "Mei", "", "Kredit"}}));

    const auto errors = lines_at("ERR");
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("net::ERR_NAME_NOT_RESOLVED"), std::string::npos) << errors.back();
    // Waits until two messages have been answered, not just received: a status of 0 means no reply
    // yet, and delivery is known only after the reply.
    ASSERT_TRUE(telegram_.wait_until([](const auto& requests) {
        return std::count_if(requests.begin(), requests.end(),
                             [](const auto& r) { return r.bot_method == "sendMessage" && r.status != 0; }) == 2;
    }));
    const auto delivered = telegram_.delivered_texts();
    // An unescaped underscore opens italics in Telegram's Markdown, and a message with an unclosed
    // one is refused. A lost notice would therefore show as a count of 1.
    ASSERT_EQ(delivered.size(), 2u) << "Telegram refused a notice";
    EXPECT_EQ(delivered[1].rfind("🤖 *PELLUM OPS*\n\n❌ *SISTEM ERROR*\nMisi Faktur Pajak terhenti karena:\n", 0), 0u);
    // Each underscore arrives with a backslash before it; the doubled backslash is only C++
    // spelling.
    EXPECT_NE(delivered[1].find("net::ERR\\_NAME\\_NOT\\_RESOLVED"), std::string::npos) << delivered[1];
}

TEST_P(CreditMission, DocumentsAreCreditedWithTheirFiltersAndTargets) {
    portal_.set_state({{"special_input_tax",
                        {
                         {"data", {invoice("DOK-001", "Maret"), invoice("DOK-002", "April"), invoice("DOK-003", "Maret")}}}}});
    // The text nan in the target year counts as empty, so the form keeps 2025. The action tidak
    // kredit in small letters means uncredit, just as TIDAK DIKREDITKAN does for invoices.
    const auto path = workbook({{"DOK-001 ", "Maret", "2025", "Mei", "2026", "Kredit"},
                                {"DOK-002", "April", "2025", "Juli", "nan", "tidak kredit"}});
    run(Mission::documents, path);

    EXPECT_EQ(credits(), (std::vector<std::vector<std::string>>{{"DOK-001", "credit", "Mei", "2026"},
                                                                {"DOK-002", "uncredit", "Juli", "2025"}}));
    const auto searches = portal_.events("search");
    ASSERT_EQ(searches.size(), 2u);
    EXPECT_EQ(searches[0]["number"], "DOK-001");
    EXPECT_EQ(searches[0]["year"], "2025");
    EXPECT_EQ(searches[0]["status"], "APPROVED");
    EXPECT_EQ(searches[0]["period"], json::array({"Maret"}));
    // Both rows name a source period, so both searches are filtered by one.
    EXPECT_EQ(searches[1]["period"], json::array({"April"}));
    EXPECT_EQ(lines_at("DONE"), std::vector<std::string>{"MISSION COMPLETE: Semua Dokumen Lain Selesai."});
    EXPECT_EQ(config::progress_text(), "Misi Dokumen Lain Selesai.");
    EXPECT_EQ(callbacks_, 1);
    ASSERT_TRUE(telegram_.wait_for_messages(2));
    EXPECT_EQ(telegram_texts(),
              (std::vector<std::string>{
                  "🤖 *PELLUM OPS*\n\n🚀 *MISI DIMULAI*\nProses Bulk Kredit Dokumen Lain.\nTotal Data: 2 baris.",
                  "🤖 *PELLUM OPS*\n\n✅ *MISI SELESAI*\nProses Bulk Kredit Dokumen Lain telah rampung! (2/2 data "
                  "dieksekusi)."}));
}

// A workbook month in other letter case is the listed month: the list's search
// ignores case, and so do the filters' pick and check.
TEST_P(CreditMission, AMonthWrittenInSmallOrCapitalLettersIsThatMonth) {
    struct Case {
        Mission mission;
        const char* key;
        const char* number;
        const char* masa;
    };
    // One month in small letters, the other in capitals with spaces around it, so trimming is
    // covered too.
    const Case cases[] = {{Mission::invoices, "input_tax", "0400250001", "maret"},
                          {Mission::documents, "special_input_tax", "DOK-001", " MARET "}};
    for (const auto& c : cases) {
        // Both cases run in one test, so a failure needs the month to tell which it was.
        SCOPED_TRACE(c.masa);
        // The same number stands in two periods. If the month were not recognised, the list would
        // show both rows and the search event would hold no Maret.
        portal_.set_state({{c.key, {{"data", {invoice(c.number, "Maret"), invoice(c.number, "April")}}}}});
        // Events pile up across runs, and the counts below are meant for one case only.
        portal_.clear_events();
        run(c.mission, workbook({{c.number, c.masa, "2025", "Mei", "2026", "Kredit"}}));

        EXPECT_EQ(credits(), (std::vector<std::vector<std::string>>{{c.number, "credit", "Mei", "2026"}}));
        const auto searches = portal_.events("search");
        ASSERT_EQ(searches.size(), 1u);
        // The filter holds the portal's own spelling, whatever the workbook used.
        EXPECT_EQ(searches[0]["period"], json::array({"Maret"}));
        EXPECT_TRUE(lines_at("ERR").empty());
    }
}

// The reload after an attempt shows the whole list again, whose first row then
// stands in for the edit button: its form is another document's.
TEST_P(CreditMission, ADocumentNotListedIsNeverCreditedThroughTheFirstRowAfterAReload) {
    // DOK-404 is not listed at all. Its first attempt finds nothing, the reload drops the filter,
    // and the second attempt opens DOK-002 from the first row.
    portal_.set_state({{"special_input_tax", {{"data", {invoice("DOK-002", "April")}}}}});
    const auto path = workbook({{"DOK-404", "April", "2025", "Mei", "", "Kredit"},
                                {"DOK-002", "April", "2025", "Mei", "", "Kredit"}});
    run(Mission::documents, path);

    // The first warning is the retry after the empty search; the second is the closing summary of
    // a partial run.
    EXPECT_EQ(lines_at("WARN"), (std::vector<std::string>{"Gagal load detail Dokumen (Timeout/Blank). Retry...",
                                                          "Hasil sebagian: 1/2 data dieksekusi, terlewat 1 baris."}));
    EXPECT_EQ(lines_at("ERR"), std::vector<std::string>{"Err DOK-404: Detail yang terbuka bernomor DOK-002, bukan DOK-404"});
    // DOK-002 is credited once, for its own row, and not a second time on behalf of DOK-404.
    EXPECT_EQ(credits(), (std::vector<std::vector<std::string>>{{"DOK-002", "credit", "Mei", "2025"}}));
}

// A document number can repeat across periods. A search of the source period
// that finds nothing is followed by a reload that lists every period: the same
// number of another period opens then, and must not be credited. The form's own
// period is read, else the period of the row it was opened from.
class CreditMissionDocumentPeriod
    : public fakes::OnEveryBuild<CreditMissionFixture, std::tuple<bool, fakes::PortalBuild>> {};

TEST_P(CreditMissionDocumentPeriod, OnlyTheSourcePeriodsDocumentIsCredited) {
    // Chooses where the source period can be read: on the form, or only in the list row it was
    // opened from.
    const bool form_shows_period = std::get<0>(GetParam());
    // The first document exists only in Januari. DOK-2 exists in both months with Januari listed
    // first, so taking the first row with a matching number would credit the wrong one.
    portal_.set_state({{"special_input_tax",
                        {{"detail_no_period", !form_shows_period},
                         {"data", {invoice("PIB24010004904", "Januari", "2024"), invoice("DOK-2", "Januari", "2024"),
                                   invoice("DOK-2", "Februari", "2024")}}}}});
    // Both rows ask for Februari as the source and Maret as the target.
    const auto path = workbook({{"PIB24010004904", "Februari", "2024", "Maret", "", "Kredit"},
                                {"DOK-2", "Februari", "2024", "Maret", "", "Kredit"}});
    run(Mission::documents, path);

    EXPECT_EQ(lines_at("ERR"),
              std::vector<std::string>{"Err PIB24010004904: Detail yang terbuka bermasa Januari, bukan Februari"});
    const auto credited = portal_.events("credit");
    ASSERT_EQ(credited.size(), 1u);
    EXPECT_EQ(credited[0]["number"], "DOK-2");
    // period is the record's own month and masa the target chosen on the form; mixing them up
    // would pass unnoticed if the two were equal.
    EXPECT_EQ(credited[0]["period"], "Februari");
    EXPECT_EQ(credited[0]["masa"], "Maret");
    // The wrong document was turned away before submitting, not by the portal afterwards.
    EXPECT_TRUE(portal_.events("credit_failed").empty());
    ASSERT_TRUE(telegram_.wait_for_messages(2));
    EXPECT_NE(telegram_texts().back().find("SEBAGIAN*\nProses Bulk Kredit Dokumen Lain: 1/2 data dieksekusi, terlewat 1 baris."),
              std::string::npos);
}

// Combine pairs both answers with each portal build, so the fallback to the row is tried on the
// same builds as the form.
INSTANTIATE_TEST_SUITE_P(Detail, CreditMissionDocumentPeriod,
                         ::testing::Combine(::testing::Bool(), fakes::every_portal_build()), [](const auto& info) {
                             // gtest needs unique test names, so the flag is spelled out and
                             // joined with the build.
                             return fakes::case_on_build(std::get<0>(info.param) ? "PeriodOnTheForm" : "PeriodOnlyInTheRow",
                                                         info.param);
                         });

TEST_P(CreditMission, ARowStartedPastTheRefreshLimitReloadsThePageFirst) {
    // Starts from a copy of the installed settings, so the portal addresses from SetUp stay in
    // force.
    auto s = config::settings();
    s.BATAS_WAKTU_REFRESH = 2;  // a row takes longer than that
    config::install_settings(s);
    portal_.set_state({{"input_tax",
                        {{"data", {invoice("0400250001", "Maret"), invoice("0400250002", "Maret")}}}}});
    run(Mission::invoices, workbook({{"0400250001", "", "2025", "Mei", "", "Kredit"},
                                     {"0400250002", "", "2025", "Mei", "", "Kredit"}}));

    // Three loads as in a plain two-row run, one opening and two returns by Back, plus one reload.
    EXPECT_EQ(list_loads("/e-invoice-portal/id-ID/input-tax"), 4u);  // and reloaded before the second row
    // The reload comes between rows and must not cost the second one.
    EXPECT_EQ(credits().size(), 2u);
    EXPECT_EQ(lines_at("DONE"), std::vector<std::string>{"MISSION COMPLETE: Semua Data Faktur Selesai."});
}

TEST_P(CreditMission, AWorkbookWithoutTheNumberColumnFailsTheMission) {
    // The cells shift along with the columns, so each row still matches its headings and only the
    // number column is absent.
    run(Mission::documents, workbook({{"Maret", "2025", "Mei", "", "Kredit"}},
                                     {"MasaAsal", "TahunAsal", "MasaTujuan", "TahunTujuan", "Aksi"}));

    EXPECT_EQ(lines_at("ERR"), std::vector<std::string>{"System Error: Kolom 'NomorFaktur' tidak ada di file Excel"});
    EXPECT_EQ(config::progress_text(), "Error Sistem: Kolom 'NomorFaktur' tidak ada di file Excel");
    EXPECT_EQ(callbacks_, 1);
    // Two notices, unlike an unreadable file with its single one: this workbook can be read, so
    // the mission has already announced its start when the column is missed.
    ASSERT_TRUE(telegram_.wait_for_messages(2));
    EXPECT_EQ(telegram_texts().back(), "🤖 *PELLUM OPS*\n\n❌ *SISTEM ERROR*\nMisi Dokumen Lain terhenti karena:\n"
                                       "Kolom 'NomorFaktur' tidak ada di file Excel");
}

TEST_P(CreditMission, AFormWithoutActionButtonsIsLeftByBackAndNotCounted) {
    // The form opens with the right number and period but offers nothing to click, so the row
    // fails at its very last step.
    portal_.set_state({{"special_input_tax",
                        {{"no_action_buttons", true}, {"data", {invoice("DOK-001", "Maret")}}}}});
    run(Mission::documents, workbook({{"DOK-001", "Maret", "2025", "Mei", "", "Kredit"}}));

    // The row logs a warning and not an error, yet it counts as missed: the closing notice says
    // 0/1.
    EXPECT_EQ(lines_at("WARN"), std::vector<std::string>{"Gagal Klik Tombol Aksi"});
    EXPECT_TRUE(credits().empty());
    EXPECT_EQ(list_loads("/e-invoice-portal/id-ID/special-input-tax"), 2u);  // Back to the list still follows
    ASSERT_TRUE(telegram_.wait_for_messages(2));
    EXPECT_EQ(telegram_texts().back(),
              "🤖 *PELLUM OPS*\n\n❌ *MISI GAGAL*\nProses Bulk Kredit Dokumen Lain: 0/1 data dieksekusi, terlewat 1 baris.");
}

// Each workbook number credits its own record only: a prefix or a part of a
// listed number is another record, and a blank number filters nothing.
TEST_P(CreditMission, AnInvoiceNumberCreditsOnlyTheInvoiceItNames) {
    // The first listed number begins with 04024030001, so the portal's partial search finds it for
    // the shorter number as well.
    portal_.set_state({{"input_tax",
                        {
                         {"data", {invoice("04024030001009295", "Maret"), invoice("0400250001", "Maret"),
                                   invoice("PIB24030001335", "Maret")}}}}});
    // In order: a prefix of a listed number, a blank, a listed number with punctuation, another
    // prefix, and an exact number. Dash and dot are ignored when comparing, so 0400-250.001 is
    // 0400250001, while a prefix is never equal.
    const auto path = workbook({{"04024030001", "", "2025", "Mei", "", "Kredit"},
                                {"   ", "", "2025", "Mei", "", "Kredit"},
                                {"0400-250.001", "", "2025", "Mei", "", "Kredit"},
                                {"PIB240300", "", "2025", "Mei", "", "Kredit"},
                                {"04024030001009295", "", "2025", "Mei", "", "Kredit"}});
    run(Mission::invoices, path);

    // Credited in workbook order, which differs from the list's order.
    EXPECT_EQ(numbers_of("credit"), (std::vector<std::string>{"0400250001", "04024030001009295"}));
    EXPECT_EQ(lines_at("ERR"),
              (std::vector<std::string>{
                  "Err 04024030001: Detail yang terbuka bernomor 04024030001009295, bukan 04024030001",
                  "Err PIB240300: Detail yang terbuka bernomor PIB24030001335, bukan PIB240300"}));
    EXPECT_EQ(lines_at("SKIP"), std::vector<std::string>{"NomorFaktur kosong, baris dilewati."});
    EXPECT_EQ(portal_.events("search").size(), 4u);  // the blank row typed nothing
    ASSERT_TRUE(telegram_.wait_for_messages(2));
    // Three missed: the two prefixes and the blank row. A skipped row counts against the total
    // just like a failed one.
    EXPECT_NE(telegram_texts().back().find("SEBAGIAN*\nProses Bulk Kredit Faktur Pajak: 2/5 data dieksekusi, terlewat 3 baris."),
              std::string::npos) << telegram_texts().back();
}

TEST_P(CreditMission, ADocumentNumberCreditsOnlyTheDocumentItNames) {
    // DOK-10 stands first on purpose: a search for DOK-1 matches both, and taking the first row
    // would credit the wrong document.
    portal_.set_state({{"special_input_tax",
                        {
                         {"data", {invoice("DOK-10", "Maret"), invoice("DOK-1", "Maret")}}}}});
    // The number dok 10 equals DOK-10 once case and separators are ignored. DOK is part of both
    // listed numbers but equal to neither.
    const auto path = workbook({{"DOK-1", "Maret", "2025", "Mei", "", "Kredit"},
                                {"dok 10", "Maret", "2025", "Mei", "", "Kredit"},
                                {"DOK", "Maret", "2025", "Mei", "", "Kredit"},
                                {"", "Maret", "2025", "Mei", "", "Kredit"}});
    run(Mission::documents, path);

    EXPECT_EQ(numbers_of("credit"), (std::vector<std::string>{"DOK-1", "DOK-10"}));
    // The first row stands in for DOK, and its number gives it away.
    EXPECT_EQ(lines_at("ERR"), std::vector<std::string>{"Err DOK: Detail yang terbuka bernomor DOK-10, bukan DOK"});
    // An empty cell is skipped in the same way as the invoice test's cell of spaces.
    EXPECT_EQ(lines_at("SKIP"), std::vector<std::string>{"NomorFaktur kosong, baris dilewati."});
}

TEST_P(CreditMission, ARefusedOrFailedActionIsCountedAsFailedWithThePortalsWords) {
    // Two kinds of failure after the click: the portal refuses the second invoice in words of its
    // own, and the request for the third ends in status 500.
    portal_.set_state({{"input_tax",
                        {
                         {"refuse", {"0400250002"}},
                         {"data", {invoice("0400250001", "Maret"), invoice("0400250002", "Maret"),
                                   invoice("0400250003", "Maret")}}}},
                       {"faults", {{"/api/credit/0400250003", {{"status", 500}}}}}});
    const auto path = workbook({{"0400250001", "", "2025", "Mei", "", "Kredit"},
                                {"0400250002", "", "2025", "Mei", "", "Kredit"},
                                {"0400250003", "", "2025", "Mei", "", "Kredit"}});
    run(Mission::invoices, path);

    // One event of each kind shows that all three rows got as far as submitting, and that only the
    // first succeeded.
    EXPECT_EQ(numbers_of("credit"), std::vector<std::string>{"0400250001"});
    EXPECT_EQ(numbers_of("refused"), std::vector<std::string>{"0400250002"});
    EXPECT_EQ(numbers_of("credit_failed"), std::vector<std::string>{"0400250003"});
    // The refusal is passed on in the portal's words. The failed request brings no success notice,
    // and a missing notice counts as failure instead of being taken for success.
    EXPECT_EQ(lines_at("ERR"), (std::vector<std::string>{"Err 0400250002: Gagal Faktur sudah dikreditkan",
                                                         "Err 0400250003: Tidak ada notifikasi berhasil dari portal"}));
    ASSERT_TRUE(telegram_.wait_for_messages(2));
    EXPECT_NE(telegram_texts().back().find("SEBAGIAN*\nProses Bulk Kredit Faktur Pajak: 1/3 data dieksekusi, terlewat 2 baris."),
              std::string::npos) << telegram_texts().back();
}

// A document whose form stays blank leaves the browser on its detail page; the
// next row must start from the list again.
TEST_P(CreditMission, ADocumentFailingOnItsDetailPageIsFollowedFromTheList) {
    // The first document is listed and can be opened, but its form never fills in. This differs
    // from a number that is not found, because the browser has already left the list.
    portal_.set_state({{"special_input_tax",
                        {
                         {"detail_blank", {"DOK-001"}},
                         {"data", {invoice("DOK-001", "April"), invoice("DOK-002", "April")}}}}});
    const auto path = workbook({{"DOK-001", "April", "2025", "Mei", "", "Kredit"},
                                {"DOK-002", "April", "2025", "Mei", "", "Kredit"}});
    run(Mission::documents, path);

    EXPECT_EQ(lines_at("RETRY"), std::vector<std::string>{"Gagal masuk detail."});
    // Would be empty if the second row began its search on the first one's detail page.
    EXPECT_EQ(numbers_of("credit"), std::vector<std::string>{"DOK-002"});
    EXPECT_TRUE(lines_at("SKIP").empty());
}

// A click on a period option that misses leaves the filter as it was: it is set
// once more, and a filter that still does not hold fails the row before the search.
struct LostClicks {
    const char* name;
    CreditMission::Mission mission;
    const char* key;
    // How many period clicks the portal drops. The mission sets the filter at most twice, so one
    // loss is recovered and two are not.
    int clicks_lost;
    // Whether the row is expected to go through in spite of the lost clicks.
    bool credited;
};

class CreditMissionPeriodFilter
    : public fakes::OnEveryBuild<CreditMissionFixture, std::tuple<LostClicks, fakes::PortalBuild>> {};

TEST_P(CreditMissionPeriodFilter, ThatDidNotTakeIsRetriedOnceThenFailsTheRow) {
    const auto& c = std::get<0>(GetParam());
    // The key selects which of the two lists gets the fault; the invoice itself is valid in both.
    portal_.set_state(
        {{c.key, {{"period_clicks_lost", c.clicks_lost}, {"data", {invoice("0400250001", "Maret")}}}}});
    run(c.mission, workbook({{"0400250001", "Maret", "2025", "Mei", "", "Kredit"}}));

    EXPECT_EQ(numbers_of("credit").size(), c.credited ? 1u : 0u);
    // No search at all when the filter fails: the row is given up before a list without the right
    // period could appear.
    EXPECT_EQ(portal_.events("search").size(), c.credited ? 1u : 0u);
    // As the only row, its failure also brings the summary for a run without results.
    const std::vector<std::string> failed{"Err 0400250001: Filter Masa tidak terpasang: Maret",
                                          "Tidak ada hasil: 0/1 data dieksekusi, terlewat 1 baris."};
    EXPECT_EQ(lines_at("ERR"), c.credited ? std::vector<std::string>{} : failed);
}

// One and two lost clicks for each mission, so both sides of the retry limit are covered in both.
const LostClicks kLostClicks[] = {
    LostClicks{"InvoicesOneClickLost", CreditMission::Mission::invoices, "input_tax", 1, true},
    LostClicks{"InvoicesTwoClicksLost", CreditMission::Mission::invoices, "input_tax", 2, false},
    LostClicks{"DocumentsOneClickLost", CreditMission::Mission::documents, "special_input_tax", 1, true},
    LostClicks{"DocumentsTwoClicksLost", CreditMission::Mission::documents, "special_input_tax", 2, false},
};

// Four table rows on each portal build; the test name joins the row's name with the build's.
INSTANTIATE_TEST_SUITE_P(Table, CreditMissionPeriodFilter,
                         ::testing::Combine(::testing::ValuesIn(kLostClicks), fakes::every_portal_build()),
                         fakes::CaseOnBuildName{});

INSTANTIATE_TEST_SUITE_P(Builds, CreditMission, fakes::every_portal_build(), fakes::BuildTestName{});

}  // namespace
}  // namespace pellum::modules
