// The form 1721-A1 download against the fake portal in a real Chromium, through to
// the 1721-A1 recap.

#include <thread>

#include "modules/pdf_a1.h"
#include "platform/processes.h"
#include "read_back.h"
#include "slip_mission_fixture.h"

namespace pellum::modules {
namespace {

using nlohmann::json;

// A row of the issued 1721-A1 list: the number in the fifth cell, the name in the twelfth.
json slip(const std::string& number, const std::string& name, const std::string& served_as) {
    // served_as is the file name under which the fake portal serves the PDF. The mission saves it
    // under a name built from period, number and name instead.
    return {{"cells", {"0123456789012345", "01-2025", "12-2025", number, "NORMAL", "21-100-01", "120000000",
                       "3000000", "3171000000000001", "0987654321098765", name}},
            {"pdf", served_as}};
}

class A1MissionFixture : public testing::SlipMission {
protected:
    using SlipMission::SlipMission;
    // The answer goes to the confirmation box the mission shows at its start; declined ends the
    // mission there.
    void run(const std::vector<std::string>& months, platform::BoxAnswer answer = platform::BoxAnswer::yes) {
        SlipMission::run(pdf_a1::jalankan_download_pdf_a1, months, answer);
    }
    // What was typed into the period dropdown's search box, in order.
    std::vector<std::string> typed_searches() {
        // Events without a true trusted flag are left out, so the list holds only input the portal
        // marked as trusted.
        std::vector<std::string> typed;
        for (const auto& e : portal_.events("input"))
            if (e.value("trusted", false)) typed.push_back(e.value("value", ""));
        return typed;
    }
};

// Repeats each test below on the portal builds given to the instantiation at the end.
class A1Mission : public fakes::OnEveryBuild<A1MissionFixture> {};

TEST_P(A1Mission, DownloadsTwoPeriodsRetriesAFailedRowAndHandsOverToTheRecap) {
    // The first row has no PDF button until the second row's PDF is clicked.
    auto late = slip("1.1-03.25-0000001", "ADI/WIJAYA", "srv-1.pdf");
    late["late_button"] = true;
    // With two rows to a page, Maret's three slips need a second page, so CITRA is reached only by
    // paging. April fits on one.
    portal_.set_state({{"a1",
                        {{"page_size", 2},
                         {"data",
                          {{"Maret 2025", {late, slip("1.1-03.25-0000002", "BUDI", "srv-2.pdf"),
                                           slip("1.1-03.25-0000003", "CITRA", "srv-3.pdf")}},
                           {"April 2025", {slip("1.1-04.25-0000004", "DEWI", "srv-4.pdf")}}}}}}});
    run({"Maret", "April"});

    // In alphabetical order, which puts April first although Maret is downloaded first. The slash
    // in ADI/WIJAYA cannot stand in a file name and becomes a hyphen.
    const std::vector<std::string> pdfs{"April 2025 - 1.1-04.25-0000004 - DEWI.pdf",
                                        "Maret 2025 - 1.1-03.25-0000001 - ADI-WIJAYA.pdf",
                                        "Maret 2025 - 1.1-03.25-0000002 - BUDI.pdf",
                                        "Maret 2025 - 1.1-03.25-0000003 - CITRA.pdf"};
    EXPECT_EQ(files_in_output(".pdf"), pdfs);
    // The whole label, month and year, goes into the search box; every period starts with a reset.
    const auto typed = typed_searches();
    // Searched for instead of compared as a whole list, so other typed text does not fail the
    // test.
    EXPECT_NE(std::find(typed.begin(), typed.end(), "Maret 2025"), typed.end());
    EXPECT_NE(std::find(typed.begin(), typed.end(), "April 2025"), typed.end());
    EXPECT_EQ(portal_.events("reset").size(), 2u);
    // Compared in full and in order: one refresh for each period, Maret before April, and none
    // added by the second page or the retry.
    std::vector<std::string> refreshed;
    for (const auto& e : portal_.events("refresh")) refreshed.push_back(e.value("period", ""));
    EXPECT_EQ(refreshed, (std::vector<std::string>{"Maret 2025", "April 2025"}));

    // Exactly one warning, because the late row fails once and its retry succeeds. The prefix
    // [1/2] is row one of the two on the first page, not of the period's three.
    const auto warnings = lines_at("WARN");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("[1/2] Gagal: Tombol PDF tidak ditemukan/diklik: ", 0), 0u) << warnings[0];
    const int failed = position_of(warnings[0]);
    const int announced = position_of("Mencoba ulang 1 data yang gagal...");
    const int retried = position_of("Retry Baris 1...");
    const int recovered = position_of("Recovery OK: Maret 2025 - 1.1-03.25-0000001 - ADI-WIJAYA.pdf");
    const int done = position_of("Selesai Semua. Total PDF: 4");
    const int hand_over = position_of("Memulai proses Auto-Rekap PDF 1721-A1 ke Excel...");
    const int recap = position_of("Misi: Rekap PDF 1721-A1 ke Excel");
    // Only the first position is compared with 0. Each later one must exceed the one before it, so
    // a line that was never logged fails the chain as well.
    EXPECT_GE(failed, 0);
    EXPECT_GT(announced, failed);
    EXPECT_GT(retried, announced);
    EXPECT_GT(recovered, retried);
    EXPECT_GT(done, recovered);
    EXPECT_GT(hand_over, done);
    EXPECT_GT(recap, hand_over);

    const auto workbooks = files_in_output(".xlsx");
    ASSERT_EQ(workbooks.size(), 1u);
    EXPECT_EQ(workbooks[0].rfind("REKAP_1721_A1_", 0), 0u);
    // The finished workbook is opened for the user once; the desktop double records the path
    // instead of starting a program.
    EXPECT_EQ(desktop_->opened, std::vector<std::string>{(output_.path() / workbooks[0]).string()});
    const auto sheets = test::read_back_with_openpyxl(output_.path() / workbooks[0]);
    ASSERT_EQ(sheets.size(), 1u);
    // One heading row and four slips.
    EXPECT_EQ(sheets[0]["max_row"], 5);
    std::vector<std::string> sources;
    for (int r = 2; r <= 5; ++r) sources.push_back(sheets[0]["cells"]["A" + std::to_string(r)]["value"]);
    // Sorted before comparing, since the recap's row order is not part of what is tested here.
    std::sort(sources.begin(), sources.end());
    EXPECT_EQ(sources, pdfs);
    EXPECT_EQ(callbacks_, 1);
    // The saved-workbook line must lie within the log as it stood at the callback, so the callback
    // comes after the recap and not right after the download.
    EXPECT_GT(callback_log_size_, static_cast<std::size_t>(position_of("BERHASIL! Disimpan ke: " + workbooks[0])));
    EXPECT_EQ(config::progress_text(), "Misi Rekap PDF 1721-A1 Selesai.");

    // Four notices cover the download and the recap; only the download's two are compared by text.
    ASSERT_TRUE(telegram_.wait_for_messages(4));
    const auto texts = telegram_texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        "🤖 *PELLUM OPS*\n\n🚀 *MISI DIMULAI*\nDownload PDF 1721-A1 (Tahun 2025)."),
              texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        "🤖 *PELLUM OPS*\n\n✅ *DOWNLOAD SELESAI*\nBerhasil mengunduh 4 PDF A1.\n\nMemulai pemindaian ke Excel..."),
              texts.end());
}

TEST_P(A1Mission, APeriodTheFilterCannotSetIsSkippedAndNothingObtainedMeansNoRecap) {
    // The trigger cannot be clicked: the dropdown box opens the list instead.
    portal_.set_state({{"a1", {{"trigger_hidden", true}, {"periods", {"April 2025"}}, {"data", json::object()}}}});
    run({"Maret", "April"});

    const auto errors = lines_at("ERR");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("Gagal Filter Masa: ", 0), 0u) << errors[0];
    std::vector<std::string> refreshed;
    for (const auto& e : portal_.events("refresh")) refreshed.push_back(e.value("period", ""));
    EXPECT_EQ(refreshed, std::vector<std::string>{"April 2025"});  // none for the skipped period
    EXPECT_GE(position_of("Data kosong/selesai untuk April 2025"), 0);
    // A filter failure moves on to the next period on the same page. Only a failure inside a
    // period reloads it.
    EXPECT_EQ(loads_of("/withholding-slips-portal/id-ID/ebupotbpa1/issued"), 1);
    EXPECT_EQ(lines_at("DONE"), std::vector<std::string>{"Selesai Semua. Total PDF: 0"});
    EXPECT_EQ(count_of("Memulai proses Auto-Rekap PDF 1721-A1 ke Excel..."), 0);
    // The callback comes from the download itself here, as no recap runs to give it.
    EXPECT_EQ(callbacks_, 1);
}

TEST_P(A1Mission, APdfAlreadyPresentIsSkipped) {
    // This is the name the mission would give row one. The text is no PDF, so an overwrite would
    // show.
    test::write_file(output_.path() / "Maret 2025 - 1 - ADA.pdf", "kept");
    portal_.set_state({{"a1", {{"data", {{"Maret 2025", {slip("1", "ADA", "srv-1.pdf"), slip("2", "BARU", "srv-2.pdf")}}}}}}});
    run({"Maret"});

    EXPECT_EQ(test::read_file(output_.path() / "Maret 2025 - 1 - ADA.pdf"), "kept");
    EXPECT_EQ(served_downloads(), std::vector<std::string>{"srv-2.pdf"});
    EXPECT_GE(position_of("[1/2] OK: File sudah ada (Skip)"), 0);
    // Only one file was fetched, yet the total is 2: a file already present counts as obtained.
    EXPECT_EQ(lines_at("DONE").front(), "Selesai Semua. Total PDF: 2");
    EXPECT_EQ(callbacks_, 1);
}

TEST_P(A1Mission, ARecapThatCannotWriteItsWorkbookStillFinishesOnce) {
    portal_.set_state({{"a1", {{"data", {{"Maret 2025", {slip("1", "ADA", "srv-1.pdf")}}}}}}});
    // The recap logs this message when it is about to save. Removing the folder at that point lets
    // the download succeed and makes only the workbook fail.
    on_log_ = [this](const std::string& message) {
        if (message == "Menyusun tabel rekap dan menyimpan ke Excel...") std::filesystem::remove_all(output_.path());
    };
    run({"Maret"});

    const auto errors = lines_at("ERR");
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back().rfind("Gagal menjalankan Auto-Rekap: ", 0), 0u) << errors.back();
    // The failed recap and the mission around it must not both report the end.
    EXPECT_EQ(callbacks_, 1);
}

TEST_P(A1Mission, AFailureInsideAPeriodReloadsAndGoesOnWithTheNext) {
    // Reading Maret's table breaks, while its row is otherwise valid, so the missing PDF below
    // comes from the failure and not from the data.
    portal_.set_state({{"a1",
                        {{"break_reading_in", "Maret 2025"},
                         {"data", {{"Maret 2025", {slip("1", "ADA", "srv-1.pdf")}}, {"April 2025", {slip("4", "DEWI", "srv-4.pdf")}}}}}}});
    run({"Maret", "April"});

    const auto errors = lines_at("ERR");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("Crash Loop Maret 2025: ", 0), 0u) << errors[0];
    // The first opening and the reload after the failure.
    EXPECT_EQ(loads_of("/withholding-slips-portal/id-ID/ebupotbpa1/issued"), 2);
    EXPECT_EQ(files_in_output(".pdf"), std::vector<std::string>{"April 2025 - 4 - DEWI.pdf"});
    // One lost period does not cancel the recap, since April still gave a PDF.
    EXPECT_EQ(count_of("Memulai proses Auto-Rekap PDF 1721-A1 ke Excel..."), 1);
    EXPECT_EQ(callbacks_, 1);
}

TEST_P(A1Mission, ARefusedProfileStopsWithoutRecap) {
    run({"Maret"}, platform::BoxAnswer::declined);

    // Both lines are expected in this order: the refusal itself, then the mission ending because
    // of it.
    EXPECT_EQ(lines_at("STOP"), (std::vector<std::string>{"Dibatalkan oleh Pengguna.", "Misi dibatalkan."}));
    EXPECT_EQ(config::progress_text(), "Dibatalkan User.");
    EXPECT_EQ(count_of("Memulai proses Auto-Rekap PDF 1721-A1 ke Excel..."), 0);
    // Even a refused mission reports its end, so a caller waiting on the callback is not left
    // hanging.
    EXPECT_EQ(callbacks_, 1);
}

TEST_P(A1Mission, ABrowserClosedMidMissionIsASystemErrorWithoutRecap) {
    portal_.set_state({{"a1", {{"data", {{"Maret 2025", {slip("1", "A", "srv-1.pdf"), slip("2", "B", "srv-2.pdf")}}}}}}});
    // The mission occupies the test's own thread, so the driver has to be ended from another.
    // Waiting for the first PDF event places the loss in the middle of the rows. If no event comes
    // within 60 seconds nothing is ended, and the checks below fail.
    std::thread closer([this] {
        if (portal_.wait_for_events("pdf", 1, std::chrono::seconds(60)))
            platform::use<platform::Processes>().end_all_started("chromedriver");
    });
    run({"Maret", "April"});
    closer.join();

    EXPECT_TRUE(lines_at("DONE").empty());
    const auto errors = lines_at("ERR");
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back().rfind("System Crash: ", 0), 0u) << errors.back();
    // A PDF may already be on disk by now, but a crash rules out the recap whatever was obtained.
    EXPECT_EQ(count_of("Memulai proses Auto-Rekap PDF 1721-A1 ke Excel..."), 0);
    EXPECT_TRUE(files_in_output(".xlsx").empty());
    EXPECT_EQ(callbacks_, 1);
    ASSERT_TRUE(telegram_.wait_for_messages(2));
    const auto texts = telegram_texts();
    // Only the fixed opening is compared, because the driver's error text after it varies.
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
        return t.rfind("🤖 *PELLUM OPS*\n\n❌ *SISTEM ERROR*\nMisi PDF 1721-A1 terhenti karena:\n", 0) == 0;
    }));
}

// Gives the parameterised tests their values; without it gtest would have no builds to run them
// on.
INSTANTIATE_TEST_SUITE_P(Builds, A1Mission, fakes::every_portal_build(), fakes::BuildTestName{});

}  // namespace
}  // namespace pellum::modules
