// The output-tax invoice download against the fake portal in a real Chromium,
// with the clock of the shared mission fixture.

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "config/progress_text.h"
#include "config/user_stop.h"
#include "modules/pdf_faktur_keluaran.h"
#include "pdf/page_text.h"
#include "platform/processes.h"
#include "platform/seam.h"
#include "slip_mission_fixture.h"
#include "temp_folder.h"

namespace pellum::modules {
namespace {

using nlohmann::json;

// Cells are in column order: the third and fifth, name and number, become part of the saved file
// name, so `row("PT Dua", "0002", ...)` under Maret 2025 ends up as "Maret - 2025 - PT Dua -
// 0002.pdf". `served_as` is the portal's own name for the download. It differs from the saved
// name, which lets a test tell what was requested from what was written.
json row(const std::string& name, const std::string& number, const std::string& served_as) {
    return {{"cells", {"0123456789012345", "05/03/2025", name, "APPROVED", number}}, {"pdf", served_as}};
}

class OutputTaxMissionFixture : public testing::SlipMission {
protected:
    using SlipMission::SlipMission;
    // Hides the base `run`, hence the qualified call inside. The mission is started through its
    // real entry point, and unless a test says otherwise the profile box is answered with yes.
    void run(const std::vector<std::string>& months, platform::BoxAnswer answer = platform::BoxAnswer::yes) {
        SlipMission::run(pdf_faktur_keluaran::jalankan_download_pdf_faktur_keluaran, months, answer);
    }
    // The expected lists are in name order, so April's files stand before Maret's even though the
    // tests ask for Maret first.
    std::vector<std::string> pdfs_in_output() { return files_in_output(""); }
};

// The parameter is the portal build alone. Suites with their own case table take a tuple instead,
// with the case first and the build second.
class OutputTaxMission : public fakes::OnEveryBuild<OutputTaxMissionFixture> {};

TEST_P(OutputTaxMission, DownloadsTwoMonthsOfTwoPagesAndRetriesAFailedRow) {
    // The first click on row 3 starts no download: the PDFs after it are told from
    // that row's late file by the invoice number in their text.
    auto failing = row("PT Retry", "0003", "srv-0003.pdf");
    failing["fail_first"] = true;
    // With a page size of 2, three rows give each month a full page and a page of one. The failing
    // row 0003 is therefore alone on Maret's second page, which is why its log line below is
    // numbered [1] and not [3].
    portal_.set_state({{"output_tax",
                        {{"page_size", 2},
                         {"data",
                          {{"2025",
                            {{"Maret", {row("CV A/B: Sentosa", "0001", "srv-0001.pdf"),
                                        row("PT Dua", "0002", "srv-0002.pdf"), failing}},
                             {"April", {row("PT Empat", "0004", "srv-0004.pdf"), row("PT Lima", "0005", "srv-0005.pdf"),
                                        row("PT Enam", "0006", "srv-0006.pdf")}}}}}}}}});
    run({"Maret", "April"});

    // The slash in "CV A/B: Sentosa" turns into a dash and the colon is dropped, since neither may
    // stand in a Windows file name.
    EXPECT_EQ(pdfs_in_output(), (std::vector<std::string>{
                                    "April - 2025 - PT Empat - 0004.pdf", "April - 2025 - PT Enam - 0006.pdf",
                                    "April - 2025 - PT Lima - 0005.pdf", "Maret - 2025 - CV A-B Sentosa - 0001.pdf",
                                    "Maret - 2025 - PT Dua - 0002.pdf", "Maret - 2025 - PT Retry - 0003.pdf"}));
    const int failed = position_of("[1] Gagal: Gagal: Timeout: File tidak muncul");
    const int retry = position_of("Retry 1 item...");
    const int done = position_of("Selesai Semua. Total PDF: 6");
    // The first position has to be checked against 0 by itself: a missing line gives a negative
    // position, which would still satisfy the comparison below. The other two are covered by being
    // larger.
    EXPECT_GE(failed, 0);
    EXPECT_GT(retry, failed);
    EXPECT_GT(done, retry);
    EXPECT_EQ(lines_at("DONE"), std::vector<std::string>{"Selesai Semua. Total PDF: 6"});
    EXPECT_EQ(config::progress_text(), "Misi Faktur Keluaran Selesai.");
    EXPECT_EQ(callbacks_, 1);
    // Messages arrive on their own time, so the texts are compared only once both are in; an
    // assert stops the test before it compares a partial list.
    ASSERT_TRUE(telegram_.wait_for_messages(2));
    // In sorted order: the done text, then the start text.
    EXPECT_EQ(telegram_texts(), (std::vector<std::string>{
                                    "🤖 *PELLUM OPS*\n\n✅ *MISI SELESAI*\nDownload PDF Faktur Keluaran telah rampung! "
                                    "(6 file berhasil diunduh).",
                                    "🤖 *PELLUM OPS*\n\n🚀 *MISI DIMULAI*\nDownload PDF Faktur Keluaran (Tahun 2025)."}));
    EXPECT_EQ(box_->titles, std::vector<std::string>{"Konfirmasi Profil Coretax"});
    // Every list the page asked for was of APPROVED invoices only: closing the status
    // panel never ticks another status under it.
    for (const auto& refresh : portal_.events("refresh")) EXPECT_EQ(refresh["status"], json::array({"APPROVED"}));
}

TEST_P(OutputTaxMission, APdfAlreadyPresentIsNotRequestedAgain) {
    // The file is given exactly the name the mission would build for the first row. Its content is
    // no PDF and holds no invoice number, so only the name can lead to the skip.
    test::write_file(output_.path() / "Maret - 2025 - PT Ada - 0001.pdf", "kept");
    portal_.set_state({{"output_tax",
                        {{"data", {{"2025", {{"Maret", {row("PT Ada", "0001", "srv-1.pdf"), row("PT Baru", "0002", "srv-2.pdf")}}}}}}}}});
    run({"Maret"});

    EXPECT_EQ(test::read_file(output_.path() / "Maret - 2025 - PT Ada - 0001.pdf"), "kept");
    EXPECT_TRUE(std::filesystem::exists(output_.path() / "Maret - 2025 - PT Baru - 0002.pdf"));
    EXPECT_EQ(served_downloads(), std::vector<std::string>{"srv-2.pdf"});
    EXPECT_GE(position_of("[1] OK: File sudah ada (Skip)"), 0);
    // The total counts the file that was already there as well as the new one: 2, though a single
    // download was served.
    EXPECT_EQ(lines_at("DONE"), std::vector<std::string>{"Selesai Semua. Total PDF: 2"});
}

// The status list drawn as chips and the month list editable: both read as set.
TEST_P(OutputTaxMission, ChipsAndAnEditableMonthListAreReadAsSet) {
    portal_.set_state({{"markup", {{"chips", true}, {"editable", true}}},
                       {"output_tax", {{"data", {{"2025", {{"Maret", {row("PT Satu", "0001", "srv-1.pdf")}},
                                                          {"April", {row("PT Empat", "0004", "srv-4.pdf")}}}}}}}}});
    run({"Maret", "April"});

    EXPECT_EQ(pdfs_in_output(), (std::vector<std::string>{"April - 2025 - PT Empat - 0004.pdf",
                                                          "Maret - 2025 - PT Satu - 0001.pdf"}));
    // A month or status misread from the changed markup could still succeed on the second try, so
    // the PDFs alone prove too little. No SKIP and no RETRY line means the filters were read as
    // set the first time.
    EXPECT_TRUE(lines_at("SKIP").empty());
    EXPECT_TRUE(lines_at("RETRY").empty());
    EXPECT_EQ(lines_at("DONE"), std::vector<std::string>{"Selesai Semua. Total PDF: 2"});
}

TEST_P(OutputTaxMission, ARefusedProfileStopsWithoutTelegramOrDownloads) {
    run({"Maret"}, platform::BoxAnswer::declined);

    EXPECT_EQ(lines_at("STOP"), (std::vector<std::string>{"Dibatalkan oleh Pengguna.", "Misi dibatalkan."}));
    EXPECT_EQ(config::progress_text(), "Dibatalkan User.");
    EXPECT_EQ(callbacks_, 1);
    EXPECT_TRUE(lines_at("DONE").empty());
    EXPECT_TRUE(portal_.events("download").empty());
    // The start notice goes out even when the profile is declined, so one message is expected. The
    // second wait must run its full two seconds to show that no ending notice follows.
    EXPECT_TRUE(telegram_.wait_for_messages(1));
    EXPECT_FALSE(telegram_.wait_for_messages(2, std::chrono::seconds(2))) << "the start notice only";
}

TEST_P(OutputTaxMission, ABrowserClosedMidMissionIsASystemError) {
    portal_.set_state({{"output_tax", {{"data", {{"2025", {{"Maret", {row("PT A", "1", "srv-1.pdf"), row("PT B", "2", "srv-2.pdf")}}}}}}}}});
    // `run` does not return until the mission ends, so the browser has to be closed from another
    // thread. Waiting for the first "pdf" event puts the closing in the middle of the work, with a
    // second row and another month still to come.
    std::thread closer([this] {
        if (portal_.wait_for_events("pdf", 1, std::chrono::seconds(60)))
            platform::use<platform::Processes>().end_all_started("chromedriver");
    });
    run({"Maret", "April"});
    // Joined before any assertion: an ASSERT returns early, and destroying a thread that is still
    // joinable ends the whole test program.
    closer.join();

    EXPECT_EQ(callbacks_, 1);
    EXPECT_TRUE(lines_at("DONE").empty());
    const auto errors = lines_at("ERR");
    ASSERT_FALSE(errors.empty());
    // `rfind(prefix, 0) == 0` is a starts-with check. Only the prefix is fixed; what follows is
    // the cause and may vary.
    EXPECT_EQ(errors.back().rfind("System Error: ", 0), 0u) << errors.back();
    EXPECT_EQ(config::progress_text().rfind("Error Sistem: ", 0), 0u);
    ASSERT_TRUE(telegram_.wait_for_messages(2));
    const auto texts = telegram_texts();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
        return t.rfind("🤖 *PELLUM OPS*\n\n❌ *SISTEM ERROR*\nMisi Faktur Keluaran terhenti karena:\n", 0) == 0;
    }));
}

TEST_P(OutputTaxMission, AWindowClosedMidMissionEndsItAsTheUsersWithoutAnErrorNotice) {
    portal_.set_state({{"output_tax", {{"data", {{"2025", {{"Maret", {row("PT A", "1", "srv-1.pdf"), row("PT B", "2", "srv-2.pdf")}}}}}}}}});
    std::thread closer([this] {
        // What the shell does when its window closes.
        if (portal_.wait_for_events("pdf", 1, std::chrono::seconds(60))) {
            // The stop must be requested before the driver is ended. In the opposite order the
            // mission could meet the dead browser first and report a system error, as in the test
            // above, which differs only by this call.
            config::request_user_stop();
            platform::use<platform::Processes>().end_all_started("chromedriver");
        }
    });
    run({"Maret", "April"});
    closer.join();

    EXPECT_EQ(callbacks_, 1);
    EXPECT_EQ(lines_at("STOP"), std::vector<std::string>{"Misi dibatalkan."});
    EXPECT_TRUE(lines_at("ERR").empty()) << ::testing::PrintToString(lines_at("ERR"));
    EXPECT_TRUE(lines_at("DONE").empty());
    EXPECT_EQ(config::progress_text(), "Dibatalkan User.");
    ASSERT_TRUE(telegram_.wait_for_messages(1));
    EXPECT_FALSE(telegram_.wait_for_messages(2, std::chrono::seconds(2))) << "the start notice only";
}

TEST_P(OutputTaxMission, ANextButtonThatNeverDisablesEndsThePeriod) {
    portal_.set_state({{"output_tax",
                        {{"page_size", 1},
                         {"next_never_disables", true},
                         {"data", {{"2025", {{"Maret", {row("PT A", "1", "srv-1.pdf"), row("PT B", "2", "srv-2.pdf")}}}}}}}}});
    run({"Maret"});

    // Two rows at one per page make two pages, after which the next button still looks usable. A
    // total of 2 shows that the last page was not read again and counted as new.
    EXPECT_EQ(lines_at("DONE"), std::vector<std::string>{"Selesai Semua. Total PDF: 2"});
    EXPECT_EQ(pdfs_in_output().size(), 2u);
    EXPECT_EQ(callbacks_, 1);
}

// A click on a box that is already ticked would untick it, so the state has to be read before
// clicking. The single refresh must still ask for APPROVED alone.
TEST_P(OutputTaxMission, AnApprovedBoxTickedAlreadyStaysTicked) {
    portal_.set_state({{"output_tax",
                        {{"approved_preticked", true},
                         {"data", {{"2025", {{"Maret", {row("PT A", "1", "srv-1.pdf")}}}}}}}}});
    run({"Maret"});

    EXPECT_EQ(pdfs_in_output(), std::vector<std::string>{"Maret - 2025 - PT A - 1.pdf"});
    const auto refreshes = portal_.events("refresh");
    ASSERT_EQ(refreshes.size(), 1u);
    EXPECT_EQ(refreshes[0]["status"], json::array({"APPROVED"}));
}

// One row of the lost-click table: how many clicks fail, and everything the mission must then
// leave behind.
struct LostMonthClicks {
    const char* name;
    int lost;  // clicks on March's option that do not take
    // In name order, as the output folder is listed.
    std::vector<std::string> files;
    std::vector<std::string> skips;
    std::pair<std::string, std::string> ending;  // level, line
    std::string progress;
    // Without the common "PELLUM OPS" heading, which the test puts in front.
    std::string notice;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace.
// Without it a failure would print the struct as raw bytes.
void PrintTo(const LostMonthClicks& c, std::ostream* os) { *os << c.name; }

class OutputTaxLostClick
    : public fakes::OnEveryBuild<OutputTaxMissionFixture, std::tuple<LostMonthClicks, fakes::PortalBuild>> {};

TEST_P(OutputTaxLostClick, AMonthIsReadOnlyOnceThePageShowsIt) {
    const auto& c = std::get<0>(GetParam());
    portal_.set_state({{"output_tax",
                        {{"period_clicks_lost", {{"Maret", c.lost}}},
                         {"data", {{"2025", {{"Maret", {row("PT A", "1", "srv-1.pdf")}},
                                             {"April", {row("PT B", "2", "srv-2.pdf")}}}}}}}}});
    run({"Maret", "April"});

    // The count also bounds the attempts: with two clicks lost, a third would have taken and
    // Maret's PDF would be in the folder.
    EXPECT_EQ(portal_.events("click-lost").size(), static_cast<std::size_t>(c.lost));
    EXPECT_EQ(pdfs_in_output(), c.files);
    EXPECT_EQ(count_of("Filter Masa belum terpasang untuk Maret 2025, dicoba sekali lagi."), 1);
    EXPECT_EQ(lines_at("SKIP"), c.skips);
    const auto at_level = lines_at(c.ending.first);
    // Searched for rather than compared as a whole, because the level differs per case and may
    // hold other lines too.
    EXPECT_NE(std::find(at_level.begin(), at_level.end(), c.ending.second), at_level.end()) << c.ending.second;
    EXPECT_EQ(config::progress_text(), c.progress);
    ASSERT_TRUE(telegram_.wait_for_messages(2));
    // The texts are sorted by bytes, and the ending's sign (✅, ⚠️ or ❌, starting with byte E2)
    // comes before the start notice's 🚀 (starting with F0). The front is therefore the ending,
    // whichever message arrived first.
    EXPECT_EQ(telegram_texts().front(), "🤖 *PELLUM OPS*\n\n" + c.notice);
}

// A month gets two attempts. With one click lost the second takes, and the mission ends as done.
// With two lost both are used up: Maret is skipped, April still runs, and the ending is partial.
const LostMonthClicks kLostMonthClicks[] = {
    {"OneLostClickIsRetried",
     1,
     {"April - 2025 - PT B - 2.pdf", "Maret - 2025 - PT A - 1.pdf"},
     {},
     {"DONE", "Selesai Semua. Total PDF: 2"},
     "Misi Faktur Keluaran Selesai.",
     "✅ *MISI SELESAI*\nDownload PDF Faktur Keluaran telah rampung! (2 file berhasil diunduh)."},
    {"AClickThatNeverTakesSkipsTheMonthAndEndsPartial",
     2,
     {"April - 2025 - PT B - 2.pdf"},
     {"Filter Masa tidak terpasang untuk Maret 2025, masa dilewati."},
     {"WARN", "Hasil sebagian: 1 PDF didownload, terlewat 1 masa."},
     "Misi Faktur Keluaran Selesai Sebagian: 1 PDF didownload, terlewat 1 masa.",
     "⚠️ *MISI SELESAI SEBAGIAN*\nMisi Faktur Keluaran: 1 PDF didownload, terlewat 1 masa."},
};

// Runs each case on each portal build.
INSTANTIATE_TEST_SUITE_P(Cases, OutputTaxLostClick,
                         ::testing::Combine(::testing::ValuesIn(kLostMonthClicks), fakes::every_portal_build()),
                         fakes::CaseOnBuildName{});

// A filter the page does not show as asked is set once more, then the month is
// skipped with its line and nothing of it is listed: a status ticked beside
// APPROVED would list invoices that are not approved, and a year that cannot be
// written would name the PDFs with another year.
struct FilterNotTaken {
    // One filter the page refuses: the portal settings that cause it, and the filter's name as it
    // appears in the log lines.
    const char* name;
    json page;
    const char* filter;
};

void PrintTo(const FilterNotTaken& c, std::ostream* os) { *os << c.name; }

class OutputTaxFilterNotTaken
    : public fakes::OnEveryBuild<OutputTaxMissionFixture, std::tuple<FilterNotTaken, fakes::PortalBuild>> {};

TEST_P(OutputTaxFilterNotTaken, IsTriedOnceMoreThenTheMonthIsSkipped) {
    const auto& c = std::get<0>(GetParam());
    // Copied because the case is const and shared by the builds; the month's row is added to the
    // copy. That row is there to be downloaded, so an empty output folder shows the mission held
    // back and did not merely find nothing.
    json page = c.page;
    page["data"] = {{"2025", {{"Maret", {row("PT A", "1", "srv-1.pdf")}}}}};
    portal_.set_state({{"output_tax", page}});
    run({"Maret"});

    const std::string filter = c.filter;
    EXPECT_EQ(lines_at("RETRY"), std::vector<std::string>{"Filter " + filter + " belum terpasang untuk Maret 2025, dicoba sekali lagi."});
    EXPECT_EQ(lines_at("SKIP"), std::vector<std::string>{"Filter " + filter + " tidak terpasang untuk Maret 2025, masa dilewati."});
    // One reset per attempt: the second try starts from cleared filters instead of adding to what
    // the first left.
    EXPECT_EQ(count_of("Mereset Filter..."), 2);
    EXPECT_TRUE(portal_.events("refresh").empty());
    EXPECT_TRUE(pdfs_in_output().empty());
    EXPECT_EQ(callbacks_, 1);
}

// The second case covers the path where APPROVED needs no click. The other statuses must be
// checked there as well.
const FilterNotTaken kFiltersNotTaken[] = {
    {"AStatusTickedBesideApproved", {{"other_statuses_kept", {"CANCELLED"}}}, "Status"},
    {"AStatusTickedBesideApprovedAlready", {{"other_statuses_kept", {"CANCELLED"}}, {"approved_preticked", true}}, "Status"},
    {"AYearThatCannotBeWritten", {{"year_disabled", true}}, "Tahun"},
};

INSTANTIATE_TEST_SUITE_P(Cases, OutputTaxFilterNotTaken,
                         ::testing::Combine(::testing::ValuesIn(kFiltersNotTaken), fakes::every_portal_build()),
                         fakes::CaseOnBuildName{});

TEST_P(OutputTaxMission, AMonthThePortalDoesNotOfferIsSkippedWithoutAReload) {
    portal_.set_state({{"output_tax", {{"months", {"Januari", "Februari"}}}}});
    run({"Maret"});

    const auto skips = lines_at("SKIP");
    ASSERT_EQ(skips.size(), 1u);
    EXPECT_EQ(skips[0].rfind("Gagal set Bulan Maret: ", 0), 0u);
    EXPECT_TRUE(portal_.events("refresh").empty());
    // Nothing of what was asked for was there: no "Selesai".
    EXPECT_TRUE(lines_at("DONE").empty());
    // The level follows the result: some PDFs with a month skipped is a WARN, as in the lost-click
    // table, while none at all is an ERR and a failed mission.
    EXPECT_EQ(lines_at("ERR"), std::vector<std::string>{"Tidak ada hasil: 0 PDF didownload, terlewat 1 masa."});
    EXPECT_EQ(config::progress_text(), "Misi Faktur Keluaran Gagal: 0 PDF didownload, terlewat 1 masa.");
    ASSERT_TRUE(telegram_.wait_for_messages(2));
    EXPECT_EQ(telegram_texts().front(),
              "🤖 *PELLUM OPS*\n\n❌ *MISI GAGAL*\nMisi Faktur Keluaran: 0 PDF didownload, terlewat 1 masa.");
    EXPECT_EQ(callbacks_, 1);
}

// The served PDF's text is its served name, so that it holds the invoice number as
// the portal's own PDFs do.
std::string served_for(const std::string& number) { return "faktur-" + number + ".pdf"; }

// Looks at the first page only; a PDF that yields no pages counts as not holding the number.
bool text_holds(const std::filesystem::path& pdf, const std::string& number) {
    const auto pages = pdf::read_page_texts(pdf);
    return !pages.empty() && pages[0].find(number) != std::string::npos;
}

TEST_P(OutputTaxMission, ALongAndMultiLineNameIsShortenedToFitAndKeepsItsNumber) {
    // The name alone is 307 characters (3 + 300 + 4). With "Maret - 2025 - " (15) and " -
    // 0002.pdf" (11) the file name would be 333, over the 255 that common file systems allow. The
    // cut has to fall inside the name, as the number at the end tells the invoices apart.
    const std::string long_name = "PT " + std::string(300, 'K') + " TBK";
    portal_.set_state({{"output_tax",
                        {{"data", {{"2025", {{"Maret", {row("CV BARIS\nBARU\tDAN  TAB", "0001", served_for("0001")),
                                                        row(long_name, "0002", served_for("0002"))}}}}}}}}});
    run({"Maret"});

    const auto names = pdfs_in_output();
    ASSERT_EQ(names.size(), 2u);
    // The line break, the tab and the double space each become one space.
    EXPECT_EQ(names[0], "Maret - 2025 - CV BARIS BARU DAN TAB - 0001.pdf");
    EXPECT_TRUE(names[1].starts_with("Maret - 2025 - PT KKKK")) << names[1];
    EXPECT_TRUE(names[1].ends_with(" - 0002.pdf")) << names[1];
    EXPECT_LE(names[1].size(), 255u);
    EXPECT_TRUE(text_holds(output_.path() / names[1], "0002"));
    EXPECT_EQ(lines_at("DONE"), std::vector<std::string>{"Selesai Semua. Total PDF: 2"});
}

TEST_P(OutputTaxMission, APdfLaterThanItsRowsWaitIsNamedForThatRowAndTheNextRowsKeepTheirOwn) {
    // The numbers share their first eleven digits, so a match on a shortened number would confuse
    // them.
    const std::string a = "01024030000111657", b = "01024030000254115", c = "01024030000333333";
    // Row 1's PDF starts after the row's 60 s wait (12 s here) and lands during row 2's,
    // which is slow to come too.
    auto late = row("PT SATU", a, served_for(a));
    // Row 1 gives up after 12 s and row 2 begins. Row 1's PDF starts at 14 s, while row 2's own is
    // due at about 16 s, so the first file to appear during row 2's wait is the wrong one. Taking
    // the newest file would name it for row 2.
    late["late_ms"] = 14000;
    auto slow = row("PT SUMBER MAKMUR ABADI", b, served_for(b));
    slow["late_ms"] = 4000;
    portal_.set_state({{"output_tax", {{"data", {{"2025", {{"Maret", {late, slow, row("PT TIGA", c, served_for(c))}}}}}}}}});
    run({"Maret"});

    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Maret - 2025 - PT SATU - " + a + ".pdf", a},
        {"Maret - 2025 - PT SUMBER MAKMUR ABADI - " + b + ".pdf", b},
        {"Maret - 2025 - PT TIGA - " + c + ".pdf", c}};
    EXPECT_EQ(pdfs_in_output(), (std::vector<std::string>{expected[0].first, expected[1].first, expected[2].first}));
    // The names alone would also be right if two files had been swapped, so each is opened and its
    // text checked.
    for (const auto& [name, number] : expected) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(text_holds(output_.path() / name, number)) << "a file holds the invoice its name says";
    }
    EXPECT_GE(position_of("[1] Gagal: Gagal: Timeout: File tidak muncul"), 0);
    EXPECT_GE(position_of("[2] OK: " + expected[1].first), 0);
    EXPECT_EQ(lines_at("DONE"), std::vector<std::string>{"Selesai Semua. Total PDF: 3"});
    EXPECT_EQ(served_downloads().size(), 3u) << "the retried row finds its late file and asks for none";
}

// Covers `OutputTaxMission` only; the two suites with case tables derive from `OnEveryBuild`
// separately and are instantiated beside their tables.
INSTANTIATE_TEST_SUITE_P(Builds, OutputTaxMission, fakes::every_portal_build(), fakes::BuildTestName{});

}  // namespace
}  // namespace pellum::modules
