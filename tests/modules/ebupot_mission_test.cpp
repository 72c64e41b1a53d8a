// The unified e-Bupot download against the fake portal in a real Chromium, through
// to the withholding-slip recap.

#include <thread>

#include "modules/pdf_ebupot.h"
#include "pdf/page_text.h"
#include "platform/processes.h"
#include "read_back.h"
#include "slip_mission_fixture.h"

namespace pellum::modules {
namespace {

using nlohmann::json;

// A row of the issued list: the number in the fourth cell, the name in the eleventh.
json slip(const std::string& number, const std::string& name, const std::string& served_as) {
    // The array has ten entries with the number third and the name tenth, one place earlier than
    // the row positions given above. The "03-2025" cell is the same whichever period the slip is
    // listed under, and the test with an unreadable label depends on that.
    return {{"cells", {"0123456789012345", "03-2025", number, "NORMAL", "24-100-01", "1000000", "2", "20000",
                       "0123456789012345000000", name}},
            {"pdf", served_as}};
}

// Binds the shared slip fixture to this mission's entry point, so a test sets the portal's state,
// calls run with its months and then reads the log, the output folder and the portal's record of
// downloads.
class EbupotMissionFixture : public testing::SlipMission {
protected:
    using SlipMission::SlipMission;
    // The answer goes to the confirmation box. It defaults to yes, so only a test about refusal
    // has to pass one.
    void run(const std::vector<std::string>& months, platform::BoxAnswer answer = platform::BoxAnswer::yes) {
        SlipMission::run(pdf_ebupot::jalankan_download_pdf_ebupot, months, answer);
    }
};

// Makes the fixture parameterized: the TEST_P bodies below run once for each portal build supplied
// by the instantiation at the end.
class EbupotMission : public fakes::OnEveryBuild<EbupotMissionFixture> {};

// Follows one run from the first click to the recap workbook. With two rows to a page, March's
// three slips need two pages and April's single slip needs one, which gives four PDFs in all.
TEST_P(EbupotMission, DownloadsTwoPeriodsRetriesAFailedRowAndHandsOverToTheRecap) {
    // The first row has no PDF button until the second row's PDF is clicked: it fails
    // in the first pass and is obtained in the retry.
    auto late = slip("0001", "CV A/B: Sentosa", "srv-1.pdf");
    late["late_button"] = true;
    portal_.set_state({{"ebupot",
                        {{"page_size", 2},
                         {"data",
                          {{"Maret 2025", {late, slip("0002", "PT Dua", "srv-2.pdf"), slip("0003", "PT Tiga", "srv-3.pdf")}},
                           {"April 2025", {slip("0004", "PT Empat", "srv-4.pdf")}}}}}}});
    run({"Maret", "April"});

    // Vector equality depends on order, so the list is in name order, April before March. The
    // first name also pins the clean-up for the file system: in "CV A/B: Sentosa" the slash
    // becomes a dash and the colon goes, leaving "CV A-B Sentosa".
    const std::vector<std::string> pdfs{"April 2025 - 0004 - PT Empat.pdf", "Maret 2025 - 0001 - CV A-B Sentosa.pdf",
                                        "Maret 2025 - 0002 - PT Dua.pdf", "Maret 2025 - 0003 - PT Tiga.pdf"};
    EXPECT_EQ(files_in_output(".pdf"), pdfs);
    // Exactly one warning: the first pass reports the failed row, and the successful retry adds
    // none.
    const auto warnings = lines_at("WARN");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("[1/2] Gagal: ", 0), 0u) << warnings[0];
    // These positions are compared as a chain below. The first must be at least 0 and each later
    // one greater than the one before, so the chain proves both that every line was logged and
    // that they came in this order.
    const int failed = position_of(warnings[0]);
    const int second = position_of("[2/2] OK: Maret 2025 - 0002 - PT Dua.pdf");
    const int announced = position_of("Mencoba ulang 1 data...");
    const int retried = position_of("Retry Baris 1...");
    const int recovered = position_of("Recovery OK: Maret 2025 - 0001 - CV A-B Sentosa.pdf");
    const int page_two = position_of("--- Halaman 2 (Maret 2025) ---");
    const int done = position_of("Selesai Semua. Total PDF Berhasil: 4");
    const int hand_over = position_of("Memulai proses Auto-Rekap PDF ke Excel...");
    const int recap = position_of("Misi: Rekap PDF Bupot Pihak Lain ke Excel");
    EXPECT_GE(failed, 0);
    EXPECT_GT(second, failed);
    EXPECT_GT(announced, second);
    EXPECT_GT(retried, announced);
    EXPECT_GT(recovered, retried);
    // The retry has to finish before the page moves, because the failed row is on page 1 and is no
    // longer displayed once page 2 is.
    EXPECT_GT(page_two, recovered);
    EXPECT_GT(done, page_two);
    EXPECT_GT(hand_over, done);
    EXPECT_GT(recap, hand_over);
    EXPECT_GE(position_of("Halaman terakhir."), 0);
    // March's step from page 1 to page 2 is the one move expected. Changing the period to April
    // must not be logged as a move.
    const auto nav = lines_at("NAV");
    EXPECT_EQ(std::count(nav.begin(), nav.end(), "Pindah halaman..."), 1) << "a page move is a NAV line";

    // The recap read every PDF, wrote its workbook, and it was the one that finished.
    const auto workbooks = files_in_output(".xlsx");
    ASSERT_EQ(workbooks.size(), 1u);
    EXPECT_EQ(workbooks[0].rfind("REKAP_BUPOT_PDF_", 0), 0u);
    EXPECT_EQ(desktop_->opened, std::vector<std::string>{(output_.path() / workbooks[0]).string()});
    const auto sheets = test::read_back_with_openpyxl(output_.path() / workbooks[0]);
    ASSERT_EQ(sheets.size(), 1u);
    // One heading row plus four slips makes five rows, which is why the loop below reads rows 2 to
    // 5.
    EXPECT_EQ(sheets[0]["max_row"], 5);
    std::vector<std::string> sources;
    // Column A holds the PDF's file name. The names are sorted before the comparison, so the order
    // in which the recap reads the folder is left open.
    for (int r = 2; r <= 5; ++r) sources.push_back(sheets[0]["cells"]["A" + std::to_string(r)]["value"]);
    std::sort(sources.begin(), sources.end());
    EXPECT_EQ(sources, pdfs);
    // Download and recap together report completion once. A callback from the download as well as
    // the recap would make this 2.
    EXPECT_EQ(callbacks_, 1);
    // A line at index i is in the log only when the log's size is above i, so this shows that the
    // workbook's saved line was written before the callback ran.
    EXPECT_GT(callback_log_size_, static_cast<std::size_t>(position_of("BERHASIL! Disimpan ke: " + workbooks[0])));
    EXPECT_EQ(config::progress_text(), "Misi Rekap Bupot PDF Selesai.");

    // Waits for the messages before reading them, and stops the test if they do not come. The two
    // searches below do not depend on their order.
    ASSERT_TRUE(telegram_.wait_for_messages(4));
    const auto texts = telegram_texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        "🤖 *PELLUM OPS*\n\n🚀 *MISI DIMULAI*\nDownload PDF Ebupot Unifikasi (Tahun 2025)."),
              texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        "🤖 *PELLUM OPS*\n\n✅ *DOWNLOAD SELESAI*\nBerhasil mengunduh 4 PDF Bupot.\n\n"
                        "Memulai proses pemindaian (ekstraksi) ke Excel..."),
              texts.end());
}

// A file that already has the row's target name counts as a success without a click. The text
// "kept" is no PDF content, so finding it unchanged shows the file was not overwritten, and the
// total of 2 is one file present plus one downloaded.
TEST_P(EbupotMission, APdfAlreadyPresentIsCountedWithoutADownload) {
    test::write_file(output_.path() / "Maret 2025 - 0001 - PT Ada.pdf", "kept");
    portal_.set_state({{"ebupot",
                        {{"data", {{"Maret 2025", {slip("0001", "PT Ada", "srv-1.pdf"), slip("0002", "PT Baru", "srv-2.pdf")}}}}}}});
    run({"Maret"});

    EXPECT_EQ(test::read_file(output_.path() / "Maret 2025 - 0001 - PT Ada.pdf"), "kept");
    // Only the second slip was requested from the portal, which is the direct proof that the first
    // was never clicked.
    EXPECT_EQ(served_downloads(), std::vector<std::string>{"srv-2.pdf"});
    EXPECT_GE(position_of("[1/2] OK: File sudah ada: Maret 2025 - 0001 - PT Ada"), 0);
    // front() takes the first DONE line, which is the download's total; the recap runs only after
    // it.
    EXPECT_EQ(lines_at("DONE").front(), "Selesai Semua. Total PDF Berhasil: 2");
    EXPECT_EQ(count_of("Memulai proses Auto-Rekap PDF ke Excel..."), 1);
    EXPECT_EQ(callbacks_, 1);
}

// Two conditions in one run: March is missing from the offered periods, and the dropdown's usual
// trigger is hidden. April must still be downloaded, which is possible only if the list was opened
// another way.
TEST_P(EbupotMission, APeriodNotOfferedIsSkippedAndTheLabelOpensTheDropdownWhenTheTriggerCannot) {
    portal_.set_state({{"ebupot",
                        {{"trigger_hidden", true},
                         {"periods", {"April 2025"}},
                         {"data", {{"April 2025", {slip("0004", "PT Empat", "srv-4.pdf")}}}}}}});
    run({"Maret", "April"});

    EXPECT_EQ(lines_at("SKIP"), std::vector<std::string>{"Masa Maret 2025 tidak ada."});
    EXPECT_EQ(count_of("Dropdown Masa Pajak tidak ditemukan."), 0);
    EXPECT_EQ(files_in_output(".pdf"), std::vector<std::string>{"April 2025 - 0004 - PT Empat.pdf"});
    EXPECT_EQ(loads_of("/withholding-slips-portal/id-ID/ebupotbpu/issued"), 1);  // no reload after the skip
    // A skipped period changes the ending: the run closes with a warning that gives both the PDFs
    // obtained and the periods missed, here 1 and 1, instead of plain success.
    EXPECT_EQ(ending_line(), "WARN|Hasil sebagian: 1 PDF didownload, terlewat 1 masa.");
    EXPECT_EQ(callbacks_, 1);
}

// Two slips at one per page give two pages, but the next button stays enabled on the last. The
// mission therefore cannot rely on a disabled button alone to stop; otherwise it would page on
// without end or count the last row again.
TEST_P(EbupotMission, ANextButtonThatNeverDisablesEndsThePeriod) {
    portal_.set_state({{"ebupot",
                        {{"page_size", 1},
                         {"next_never_disables", true},
                         {"data", {{"Maret 2025", {slip("1", "PT A", "srv-1.pdf"), slip("2", "PT B", "srv-2.pdf")}}}}}}});
    run({"Maret"});

    EXPECT_EQ(files_in_output(".pdf").size(), 2u);
    EXPECT_EQ(lines_at("DONE").front(), "Selesai Semua. Total PDF Berhasil: 2");
    EXPECT_EQ(callbacks_, 1);
}

// Chromium gives an unfinished download the .crdownload suffix. This leftover will never finish,
// so a row that waited for the folder to be free of partial files would time out, and a row that
// took any partial file as its own would follow the wrong one.
TEST_P(EbupotMission, AStalePartialDownloadDoesNotTakeTheNamesOfTheRowsAfterIt) {
    // A partial file from an earlier, broken run is in the folder before this one starts.
    test::write_file(output_.path() / "srv-0.pdf.crdownload", "half");
    portal_.set_state({{"ebupot",
                        {{"data",
                          {{"Maret 2025",
                            {slip("0001", "PT Satu", "srv-1.pdf"), slip("0002", "PT Dua", "srv-2.pdf"),
                             slip("0003", "PT Tiga", "srv-3.pdf")}}}}}}});
    run({"Maret"});

    EXPECT_EQ(files_in_output(".pdf"),
              (std::vector<std::string>{"Maret 2025 - 0001 - PT Satu.pdf", "Maret 2025 - 0002 - PT Dua.pdf",
                                        "Maret 2025 - 0003 - PT Tiga.pdf"}));
    // No warning means that no row ran into its time limit because of the leftover.
    EXPECT_TRUE(lines_at("WARN").empty());
    EXPECT_EQ(lines_at("DONE").front(), "Selesai Semua. Total PDF Berhasil: 3");
}

// The served PDF's text is its served name, which holds the slip number as the
// portal's own PDFs do.
std::string served_for(const std::string& number) { return "bupot-" + number + ".pdf"; }

// Looks at the first page only. The empty check comes first, so a PDF without pages gives false
// and pages[0] is not read.
bool text_holds(const std::filesystem::path& pdf, const std::string& number) {
    const auto pages = pdf::read_page_texts(pdf);
    return !pages.empty() && pages[0].find(number) != std::string::npos;
}

// Row 1 gives up at 12 s and its PDF comes at 14 s, about 2 s into row 2's wait, while row 2's own
// needs 4 s. The first file to appear during row 2's wait is therefore row 1's, and naming by
// arrival alone would shift the names by one row.
TEST_P(EbupotMission, APdfLaterThanItsRowsWaitIsNamedForThatRowAndTheNextRowsKeepTheirOwn) {
    // The numbers differ only in their last character, so matching on a shared beginning would not
    // tell the slips apart.
    const std::string a = "2500AAAA1", b = "2500AAAA2", c = "2500AAAA3";
    // Row 1's PDF starts after the row's 60 s wait (12 s here) and lands during row 2's,
    // which is slow to come too.
    auto late = slip(a, "PT SATU", served_for(a));
    late["late_ms"] = 14000;
    auto slow = slip(b, "PT DUA", served_for(b));
    slow["late_ms"] = 4000;
    portal_.set_state({{"ebupot", {{"data", {{"Maret 2025", {late, slow, slip(c, "PT TIGA", served_for(c))}}}}}}});
    run({"Maret"});

    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Maret 2025 - " + a + " - PT SATU.pdf", a},
        {"Maret 2025 - " + b + " - PT DUA.pdf", b},
        {"Maret 2025 - " + c + " - PT TIGA.pdf", c}};
    // The names alone would also be complete if two files had been swapped, so the loop below
    // checks each file's text against the number in its name.
    EXPECT_EQ(files_in_output(".pdf"), (std::vector<std::string>{expected[0].first, expected[1].first, expected[2].first}));
    for (const auto& [name, number] : expected) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(text_holds(output_.path() / name, number)) << "a file holds the slip its name says";
    }
    EXPECT_EQ(lines_at("WARN"),
              std::vector<std::string>{"[1/3] Gagal: Gagal (Timeout: File tidak stabil): Maret 2025 - " + a + " - PT SATU"});
    EXPECT_GE(position_of("[2/3] OK: " + expected[1].first), 0);
    // Named while the later rows waited: the retry finds it in place.
    EXPECT_GE(position_of("Recovery OK: File sudah ada: Maret 2025 - " + a + " - PT SATU"), 0);
    EXPECT_EQ(lines_at("DONE").front(), "Selesai Semua. Total PDF Berhasil: 3");
    EXPECT_EQ(served_downloads().size(), 3u) << "the retried row finds its late file and asks for none";
}

// Leaving March on page 2 and reading April from there would give only srv-6, so srv-4 and srv-5
// would be lost and the total would be 4 instead of 6.
TEST_P(EbupotMission, AMonthLongerThanAPageAfterAPeriodChangeIsReadFromItsFirstPage) {
    // The table keeps its page when the period changes: April opens on its second page
    // unless the mission goes back to the first.
    portal_.set_state({{"ebupot",
                        {{"page_size", 2},
                         {"data",
                          {{"Maret 2025", {slip("0001", "PT A", "srv-1.pdf"), slip("0002", "PT B", "srv-2.pdf"),
                                           slip("0003", "PT C", "srv-3.pdf")}},
                           {"April 2025", {slip("0004", "PT D", "srv-4.pdf"), slip("0005", "PT E", "srv-5.pdf"),
                                           slip("0006", "PT F", "srv-6.pdf")}}}}}}});
    run({"Maret", "April"});

    // Sorted because only the set matters here. The comparison still fails on a slip that is
    // missing or requested twice.
    auto served = served_downloads();
    std::sort(served.begin(), served.end());
    EXPECT_EQ(served, (std::vector<std::string>{"srv-1.pdf", "srv-2.pdf", "srv-3.pdf", "srv-4.pdf", "srv-5.pdf",
                                                "srv-6.pdf"}));
    EXPECT_EQ(files_in_output(".pdf").size(), 6u);
    // The page number in the log starts again with each period: April's second page is 2, not 4.
    EXPECT_GE(position_of("--- Halaman 2 (April 2025) ---"), 0);
    EXPECT_EQ(lines_at("DONE").front(), "Selesai Semua. Total PDF Berhasil: 6");
}

// The period's label cannot be read (an icon alone): the rows the pick loaded decide.
// March's rows are March's; April's list shows March's slips, so April is skipped.
TEST_P(EbupotMission, ALabelThatCannotBeReadLeavesThePeriodToItsRows) {
    // The icon template leaves the label without text. April's slip carries "03-2025" in its
    // period cell like every row built by slip(), so it contradicts the chosen month, while
    // March's row agrees with it.
    portal_.set_state({{"markup", {{"label_template", "icon"}}},
                       {"ebupot",
                        {{"data",
                          {{"Maret 2025", {slip("0001", "PT Satu", "srv-1.pdf")}},
                           {"April 2025", {slip("0004", "PT Salah Masa", "srv-4.pdf")}}}}}}});
    run({"Maret", "April"});

    EXPECT_EQ(files_in_output(".pdf"), std::vector<std::string>{"Maret 2025 - 0001 - PT Satu.pdf"});
    EXPECT_GE(position_of("Label filter Masa tidak terbaca untuk Maret 2025, baris tabel sesuai, masa diproses."), 0);
    EXPECT_EQ(lines_at("SKIP"), std::vector<std::string>{"Filter Masa tidak terpasang untuk April 2025, masa dilewati."});
    // Matching rows settle March at the first attempt, so the filter is not set a second time.
    EXPECT_EQ(count_of("Filter Masa belum terpasang untuk Maret 2025, dicoba sekali lagi."), 0);
    EXPECT_EQ(callbacks_, 1);
}

// The period list drawn editable (its label an input) or as a label template: the
// periods are read from the page as before.
TEST_P(EbupotMission, EditableAndTemplatedPeriodListsAreReadAndDownloaded) {
    // The state is patched: each markup names the switch the one before it set.
    for (const json& markup : {json{{"editable", true}}, json{{"editable", false}, {"label_template", "text"}}}) {
        SCOPED_TRACE(markup.dump());
        portal_.set_state({{"markup", markup},
                           {"ebupot", {{"data", {{"Maret 2025", {slip("0001", "PT Satu", "srv-1.pdf")}},
                                                 {"April 2025", {slip("0004", "PT Empat", "srv-4.pdf")}}}}}}});
        run({"Maret", "April"});
        // Both markups must give the same two files, so the way the period list is drawn has no
        // effect on the result.
        EXPECT_EQ(files_in_output(".pdf"), (std::vector<std::string>{"April 2025 - 0004 - PT Empat.pdf",
                                                                     "Maret 2025 - 0001 - PT Satu.pdf"}));
        EXPECT_TRUE(lines_at("SKIP").empty());
        // Empties the folder for the next markup. With the files left in place, the second pass
        // would find them already present and pass without downloading anything.
        for (const auto& f : std::filesystem::directory_iterator(output_.path())) std::filesystem::remove_all(f);
    }
}

// Declining the box ends the run before any PDF is requested and before the recap, yet the
// completion callback still comes once, so whoever waits for it is released.
TEST_P(EbupotMission, ARefusedProfileStopsWithoutRecap) {
    portal_.set_state({{"ebupot", {{"data", {{"Maret 2025", {slip("1", "PT A", "srv-1.pdf")}}}}}}});
    run({"Maret"}, platform::BoxAnswer::declined);

    EXPECT_EQ(lines_at("STOP"), (std::vector<std::string>{"Dibatalkan oleh Pengguna.", "Misi dibatalkan user."}));
    EXPECT_EQ(config::progress_text(), "Dibatalkan User.");
    EXPECT_EQ(count_of("Memulai proses Auto-Rekap PDF ke Excel..."), 0);
    EXPECT_TRUE(served_downloads().empty());
    EXPECT_EQ(callbacks_, 1);
}

// A failure in the middle of the run must end as a system error: no total, no recap and no
// workbook, but still one callback and a Telegram message.
TEST_P(EbupotMission, ABrowserClosedMidMissionIsASystemErrorWithoutRecap) {
    portal_.set_state({{"ebupot", {{"data", {{"Maret 2025", {slip("1", "PT A", "srv-1.pdf"), slip("2", "PT B", "srv-2.pdf")}}}}}}});
    // run() blocks this thread, so a second one ends the driver. It waits for the first PDF event,
    // which ensures the mission is already downloading; if none comes within 60 s, it ends nothing
    // and the checks below fail.
    std::thread closer([this] {
        if (portal_.wait_for_events("pdf", 1, std::chrono::seconds(60)))
            platform::use<platform::Processes>().end_all_started("chromedriver");
    });
    run({"Maret", "April"});
    // A std::thread must be joined before it is destroyed, or the program terminates.
    closer.join();

    EXPECT_TRUE(lines_at("DONE").empty());
    const auto errors = lines_at("ERR");
    // ASSERT rather than EXPECT, because back() on an empty vector is undefined.
    ASSERT_FALSE(errors.empty());
    // Only the start of the text is compared here and below, since the rest is the error's own
    // wording.
    EXPECT_EQ(errors.back().rfind("Sys Err: ", 0), 0u) << errors.back();
    EXPECT_EQ(config::progress_text().rfind("Error Sistem: ", 0), 0u);
    EXPECT_EQ(count_of("Memulai proses Auto-Rekap PDF ke Excel..."), 0);
    EXPECT_TRUE(files_in_output(".xlsx").empty());
    EXPECT_EQ(callbacks_, 1);
    ASSERT_TRUE(telegram_.wait_for_messages(2));
    const auto texts = telegram_texts();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
        return t.rfind("🤖 *PELLUM OPS*\n\n❌ *SISTEM ERROR*\nMisi PDF Ebupot terhenti karena:\n", 0) == 0;
    }));
}

// Supplies the builds to the TEST_P cases above, which have no parameter values without it.
// BuildTestName forms the name of each instance.
INSTANTIATE_TEST_SUITE_P(Builds, EbupotMission, fakes::every_portal_build(), fakes::BuildTestName{});

}  // namespace
}  // namespace pellum::modules
