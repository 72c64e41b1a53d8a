// Which mission each menu code starts, with which arguments, one mission at a time.

#include <thread>

#include "config/progress_text.h"
#include "dispatch_fixture.h"
#include "shell/common/shell_constants.h"

namespace pellum::test {
namespace {

using shell::Json;
using namespace std::chrono_literals;

using MissionDispatch = DispatchTest;

// Drives the bridge object's two start calls, one for period codes and one for credit codes, and
// checks which mission function is entered and with what arguments. The recorder keeps the
// completion callback of each mission, so a test starts a mission, waits for the recorded call,
// looks at it and then calls finish, which clears the running flag and lets another start through.
// The dashboard state ties this together: start answers carry a copy of it, and pushes to the page
// carry it as script arguments. The remaining tests check that state, its encoding for the page
// and the shutdown path.
TEST_F(MissionDispatch, TheStateBeforeAnythingHappened) {
    const auto state = api().get_dashboard_state();
    EXPECT_EQ(state, (Json{{"file_faktur_name", ""},
                           {"file_dok_name", ""},
                           {"is_running", false},
                           {"progress_text", ""},
                           {"app_version", shell::VERSION()},
                           {"update_info", shell::initial_update_info()}}));
    // Sorted keys would put "app_version" first, so this holds only while the state keeps its keys
    // in insertion order.
    EXPECT_EQ(state.begin().key(), "file_faktur_name");
}

TEST_F(MissionDispatch, EachPeriodCodeStartsItsMissionWithTheArgumentsAsSent) {
    // `download_pdf` is what the page sends and `received_pdf` what the mission function gets. The
    // flag reaches the invoice mission with either value; for the other codes it is dropped, which
    // the recorder shows as nullopt.
    const struct {
        const char* code;
        const char* mission;
        bool download_pdf;
        std::optional<bool> received_pdf;
    } cases[] = {
        {"1. DOWNLOAD PREPOP FAKTUR (EXCEL)", "jalankan_download_prepop_faktur", true, true},
        {"1. DOWNLOAD PREPOP FAKTUR (EXCEL)", "jalankan_download_prepop_faktur", false, false},
        {"2. DOWNLOAD PREPOP DOKUMEN LAIN", "jalankan_download_prepop_doklain", true, std::nullopt},
        {"5. DOWNLOAD PDF EBUPOT UNIFIKASI", "jalankan_download_pdf_ebupot", true, std::nullopt},
        {"6. DOWNLOAD PDF FAKTUR KELUARAN", "jalankan_download_pdf_faktur_keluaran", false, std::nullopt},
        {"7. DOWNLOAD PDF 1721-A1", "jalankan_download_pdf_a1", false, std::nullopt},
        {"8. DOWNLOAD BUPOT PIHAK LAIN", "jalankan_download_bupot_pihak_lain", false, std::nullopt},
    };
    // Months with gaps between them show that the list is passed on as chosen, in its order, and
    // not turned into a range.
    const std::vector<std::string> months{"Januari", "Maret", "Desember"};
    std::size_t n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const auto answer = api().execute_period_mission(c.code, "2025", months, c.download_pdf);
        EXPECT_EQ(answer["started"], true);
        // The answer already shows the running state, so the page can switch over without waiting
        // for a push.
        EXPECT_EQ(answer["state"]["is_running"], true);
        EXPECT_EQ(answer["state"]["progress_text"], std::string("Menyiapkan misi: ") + c.code + "...");
        // The recorder is not reset between cases, so `n` counts all calls so far: the third case
        // waits for 3 calls and later finishes index 2.
        ASSERT_TRUE(missions.wait_for_calls(++n));
        const auto call = missions.calls().back();
        EXPECT_EQ(call.mission, c.mission);
        EXPECT_EQ(call.tahun, "2025");
        EXPECT_EQ(call.bulan, months);
        EXPECT_EQ(call.download_pdf, c.received_pdf);
        // The next case depends on this: while a mission runs, a further start is refused.
        missions.finish(n - 1);
        EXPECT_FALSE(api().is_mission_running);
    }
}

// The bridge does not expand "ALL" into twelve month names; the mission receives the marker
// itself.
TEST_F(MissionDispatch, AllMonthsReachTheMissionAsTheOneElementList) {
    api().execute_period_mission("5. DOWNLOAD PDF EBUPOT UNIFIKASI", "2024", {"ALL"});
    ASSERT_TRUE(missions.wait_for_calls(1));
    EXPECT_EQ(missions.calls()[0].bulan, (std::vector<std::string>{"ALL"}));
}

TEST_F(MissionDispatch, TheFinishCallbackReturnsTheDashboardToStandby) {
    api().execute_period_mission("7. DOWNLOAD PDF 1721-A1", "2025", {"Juni"});
    ASSERT_TRUE(missions.wait_for_calls(1));
    // Calling front() on an empty vector is undefined, so the test must stop here if nothing was
    // pushed.
    ASSERT_FALSE(state_pushes().empty());
    // The first push shows the preparing text with the flag already set; a flag set after that
    // push would leave the page on standby.
    EXPECT_EQ(state_pushes().front()["progress_text"], "Menyiapkan misi: 7. DOWNLOAD PDF 1721-A1...");
    EXPECT_EQ(state_pushes().front()["is_running"], true);

    // Joining the thread makes sure that whatever the callback pushes is recorded before the last
    // push is read.
    std::thread([&] { missions.finish(0); }).join();  // from the mission's own thread, as missions do
    const auto last = state_pushes().back();
    EXPECT_EQ(last["is_running"], false);
    EXPECT_EQ(last["progress_text"], "Standby • Siap Menjalankan Misi");
    // The callback resets the shared progress text as well as the page. Otherwise the next state
    // would bring the old mission's text back.
    EXPECT_EQ(config::progress_text(), "Standby • Siap Menjalankan Misi");
}

TEST_F(MissionDispatch, TwoQuickStartsFromTwoThreadsRunOneMission) {
    std::vector<Json> answers(2);
    std::vector<std::thread> clicks;
    // Both threads spin on this flag, so that their calls overlap as closely as possible.
    // `answers` has its two elements beforehand, and each thread writes its own, so the vector
    // needs no lock.
    std::atomic<bool> go{false};
    for (int i = 0; i < 2; ++i)
        clicks.emplace_back([&, i] {
            while (!go) std::this_thread::yield();
            answers[i] = i == 0 ? api().execute_period_mission("6. DOWNLOAD PDF FAKTUR KELUARAN", "2025", {"Mei"})
                                : api().execute_credit_mission("3. KREDIT FAKTUR (BULK)");
        });
    go = true;
    for (auto& t : clicks) t.join();

    // Unequal values mean one start was accepted and the other refused; two acceptances or two
    // refusals would compare equal. Which thread wins does not matter.
    EXPECT_NE(answers[0]["started"], answers[1]["started"]) << answers[0] << answers[1];
    ASSERT_TRUE(missions.wait_for_calls(1));
    // A wrongly started second mission could record itself a little later than the first, so the
    // count is read after a pause.
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(missions.calls().size(), 1u);

    // While it runs, neither kind starts another.
    EXPECT_EQ(api().execute_period_mission("6. DOWNLOAD PDF FAKTUR KELUARAN", "2025", {"Mei"})["started"], false);
    const auto refused = api().execute_credit_mission("4. KREDIT DOK. LAIN (BULK)");
    EXPECT_EQ(refused["started"], false);
    // A refusal still carries the current state, so the page learns that the running mission is
    // why nothing started.
    EXPECT_EQ(refused["state"]["is_running"], true);
    // Whichever thread won the race, its mission is the first one recorded, so index 0 is right in
    // both cases.
    missions.finish(0);
    EXPECT_EQ(api().execute_period_mission("6. DOWNLOAD PDF FAKTUR KELUARAN", "2025", {"Mei"})["started"], true);
    EXPECT_TRUE(missions.wait_for_calls(2));
}

TEST_F(MissionDispatch, AnUnknownPeriodCodeStartsNothingAndLeavesStandby) {
    const auto answer = api().execute_period_mission("9. MISI BARU", "2025", {"Januari"});
    EXPECT_EQ(answer["started"], false);
    EXPECT_EQ(answer["state"]["is_running"], false);
    EXPECT_EQ(answer["state"]["progress_text"], "Standby • Siap Menjalankan Misi");
    // Nothing can be waited for when no call is expected; the pause gives a mistaken start time to
    // appear.
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(missions.calls().empty());
    // A valid code must start straight afterwards. If the unknown code had left the running flag
    // set, this start would be refused.
    EXPECT_EQ(api().execute_period_mission("8. DOWNLOAD BUPOT PIHAK LAIN", "2025", {"Januari"})["started"], true);
    EXPECT_TRUE(missions.wait_for_calls(1));
}

TEST_F(MissionDispatch, CreditCodesHandTheirOwnWorkbookToTheirOwnMission) {
    // The two workbooks have different paths, so a mix-up between the two kinds would show in
    // `file_path` below.
    const auto faktur = credit_workbook("faktur.xlsx", {{"0100", "Januari", "2025", "Januari", "2025", "Kredit"}});
    const auto dok = credit_workbook("dok.xlsx", {{"0200", "Maret", "2025", "Maret", "2025", "Kredit"}});
    ASSERT_EQ(pick("faktur", faktur)["success"], true);
    ASSERT_EQ(pick("dok", dok)["success"], true);

    const auto answer = api().execute_credit_mission("3. KREDIT FAKTUR (BULK)");
    EXPECT_EQ(answer["started"], true);
    // Credit codes announce themselves with another text than period codes, which use "Menyiapkan
    // misi".
    EXPECT_EQ(answer["state"]["progress_text"], "Menjalankan eksekusi: 3. KREDIT FAKTUR (BULK)...");
    ASSERT_TRUE(missions.wait_for_calls(1));
    missions.finish(0);
    EXPECT_EQ(api().execute_credit_mission("4. KREDIT DOK. LAIN (BULK)")["started"], true);
    ASSERT_TRUE(missions.wait_for_calls(2));

    const auto calls = missions.calls();
    EXPECT_EQ(calls[0].mission, "jalankan_faktur_pajak_credit");
    EXPECT_EQ(calls[0].file_path, faktur.string());
    EXPECT_EQ(calls[1].mission, "jalankan_dokumen_lain_credit");
    EXPECT_EQ(calls[1].file_path, dok.string());
}

// Without a chosen workbook the start still succeeds and the mission receives an empty path.
TEST_F(MissionDispatch, ACreditMissionWithoutAWorkbookIsStartedAndLeftToSayItself) {
    // The mission logs the missing workbook and calls back; the dispatch does not test again.
    EXPECT_EQ(api().execute_credit_mission("4. KREDIT DOK. LAIN (BULK)")["started"], true);
    ASSERT_TRUE(missions.wait_for_calls(1));
    EXPECT_EQ(missions.calls()[0].file_path, "");
}

TEST_F(MissionDispatch, TheStateShowsFileNamesAndCopiesTheUpdateRecord) {
    // Header only, without rows: choosing a workbook does not require data. The name has blanks,
    // and the state must show it without its folder.
    const auto faktur = credit_workbook("Faktur Masukan Mei.xlsx", {});
    ASSERT_EQ(pick("faktur", faktur)["success"], true);
    Json info = shell::initial_update_info();
    info["available"] = true;
    info["latest_version"] = "26.12.9";
    api().update_info.set(info);
    config::set_progress_text("Baris 3 dari 10\nhalaman 2");

    const auto state = api().get_dashboard_state();
    EXPECT_EQ(state["file_faktur_name"], "Faktur Masukan Mei.xlsx");
    EXPECT_EQ(state["file_dok_name"], "");
    EXPECT_EQ(state["progress_text"], "Baris 3 dari 10\nhalaman 2");
    EXPECT_EQ(state["update_info"], info);

    // A null record is shown as an empty object, so the page can read its fields without testing
    // for null first.
    api().update_info.set(Json());
    EXPECT_EQ(api().get_dashboard_state()["update_info"], Json::object());
}

TEST_F(MissionDispatch, SyncPushesTheStateAsAsciiJson) {
    config::set_progress_text("Proses • Januari ✅");
    api().sync_ui_state();
    const auto scripts = window->scripts_calling("onStateSync");
    ASSERT_EQ(scripts.size(), 1u);
    // The type has to be unsigned: where plain char is signed, a byte from 0x80 up would be
    // negative and pass the comparison. The bullet and the emoji must therefore arrive as escapes.
    for (unsigned char c : scripts[0]) EXPECT_LT(c, 0x80) << scripts[0];
    // Decoding the escapes must give back the same state, so the ASCII form loses nothing.
    EXPECT_EQ(arguments_of(scripts[0])[0], api().get_dashboard_state());
}

// The desktop double throws from hard_exit in place of ending the process, so the test can catch
// the exit code and then check what happened before it.
TEST_F(MissionDispatch, ForceShutdownLogsLetsTheComputerSleepAndExitsWithZero) {
    try {
        api().force_shutdown();
        ADD_FAILURE() << "force_shutdown returned";
    } catch (const ExitRequested& e) {
        EXPECT_EQ(e.code, 0);
    }
    EXPECT_EQ(power->allow_sleep_calls, 1);
    EXPECT_TRUE(logged("[CRITICAL] Menerima perintah Shutdown dari Telegram!"));
}

}  // namespace
}  // namespace pellum::test
