// The table of operations the page may call: exactly the page's names, arguments
// converted the way the page sends them, and everything else refused.

#include <gtest/gtest.h>

#include <algorithm>

#include "dispatch_fixture.h"
#include "shell/bridge_methods.h"

namespace pellum::test {
namespace {

using shell::BridgeCallError;
using shell::invoke_bridge_method;
using shell::Json;

// Calls go by name and JSON list to the bridge the fixture built, so a refusal can be checked
// against what the recording missions and desktop saw.
class BridgeMethodsTest : public DispatchTest {
protected:
    ~BridgeMethodsTest() override { missions.drop_callbacks(); }
    Json call(const std::string& name, const Json& args) { return invoke_bridge_method(api(), name, args); }
};

// Vectors compare element by element, so the order counts as well as the names: a new operation
// has to be entered here at the position bridge_method_names gives it.
TEST(BridgeMethodNames, AreExactlyTheOperationsThePageCalls) {
    const std::vector<std::string> expected{"init_app",         "toggle_theme",
                                            "pick_excel_file",  "download_template",
                                            "open_output_folder", "open_whatsapp",
                                            "open_pdf_guide",   "get_telegram_settings",
                                            "test_telegram",    "save_telegram",
                                            "prepare_mission",  "execute_period_mission",
                                            "execute_credit_mission", "check_for_update",
                                            "open_update_url",  "start_auto_update"};
    EXPECT_EQ(shell::bridge_method_names(), expected);
}

TEST_F(BridgeMethodsTest, InternalAndUnknownOperationsAreRefused) {
    // get_dashboard_state and bind_window are public methods of the bridge object, so being a
    // method there does not make a name callable from the page. INIT_APP shows that letter case
    // counts.
    for (const std::string name : {"force_shutdown", "enable_ui", "sync_ui_state", "get_dashboard_state", "_eval_js",
                                   "_push_log_to_ui", "bind_window", "_bg_download_and_install_update",
                                   "_emit_update_progress", "INIT_APP", ""}) {
        SCOPED_TRACE(name);
        try {
            call(name, Json::array());
            // Records the failure and goes on, so one accepted name does not hide the next. An
            // exception of another type is not caught here and ends the test.
            ADD_FAILURE() << "accepted";
        } catch (const BridgeCallError& e) {
            EXPECT_EQ(std::string(e.what()), "Panggilan " + name + " tidak dikenal oleh aplikasi.");
        }
    }
    EXPECT_TRUE(desktop->opened().empty());
}

TEST_F(BridgeMethodsTest, UnusableArgumentsGiveAClearFailureAndRunNothing) {
    struct Case {
        std::string name;
        Json args;
        std::string message;
    };
    // Messages count arguments from one: the number 2025 at index 1 of the list is reported as
    // ke-2. A null text is reported as absent, a number as the wrong type. execute_period_mission
    // takes 3 to 4 arguments because its last may be left out, so five are refused.
    // check_for_update insists on a real true or false and refuses "ya", which the last argument
    // of execute_period_mission accepts in the next test.
    const std::vector<Case> cases{
        {"init_app", Json::object(), "Panggilan init_app ditolak: argumennya bukan daftar."},
        {"init_app", Json::array({1}), "Panggilan init_app ditolak: perlu 0 argumen, bukan 1."},
        {"prepare_mission", Json::array(), "Panggilan prepare_mission ditolak: perlu 1 argumen, bukan 0."},
        {"prepare_mission", Json::array({42}), "Panggilan prepare_mission ditolak: argumen ke-1 harus berupa teks."},
        {"prepare_mission", Json::array({nullptr}), "Panggilan prepare_mission ditolak: argumen ke-1 tidak ada."},
        {"execute_period_mission", Json::array({"5. DOWNLOAD PDF EBUPOT UNIFIKASI", "2025", "Januari"}),
         "Panggilan execute_period_mission ditolak: argumen ke-3 harus berupa daftar teks."},
        {"execute_period_mission", Json::array({"5. DOWNLOAD PDF EBUPOT UNIFIKASI", "2025", {"Januari", 2}}),
         "Panggilan execute_period_mission ditolak: argumen ke-3 harus berupa daftar teks."},
        {"execute_period_mission", Json::array({"5. DOWNLOAD PDF EBUPOT UNIFIKASI", 2025, {"Januari"}}),
         "Panggilan execute_period_mission ditolak: argumen ke-2 harus berupa teks."},
        {"execute_period_mission", Json::array({"5. DOWNLOAD PDF EBUPOT UNIFIKASI", "2025", {"Januari"}, true, 1}),
         "Panggilan execute_period_mission ditolak: perlu 3 sampai 4 argumen, bukan 5."},
        {"check_for_update", Json::array({"ya"}), "Panggilan check_for_update ditolak: argumen ke-1 harus true atau false."},
        {"open_update_url", Json::array({7}), "Panggilan open_update_url ditolak: argumen ke-1 harus berupa teks."},
        {"test_telegram", Json::array({"token"}), "Panggilan test_telegram ditolak: perlu 2 argumen, bukan 1."},
        {"save_telegram", Json::array({"token", 5}), "Panggilan save_telegram ditolak: argumen ke-2 harus berupa teks."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " " + c.args.dump());
        try {
            call(c.name, c.args);
            ADD_FAILURE() << "accepted";
        } catch (const BridgeCallError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // Several cases name a mission, so this shows that arguments are checked before anything is
    // started or marked as running.
    EXPECT_TRUE(missions.calls().empty());
    EXPECT_FALSE(api().is_mission_running);
}

// The page sends download_pdf as whatever truth value it holds.
TEST_F(BridgeMethodsTest, DownloadPdfTakesThePagesTruthValue) {
    struct Case {
        Json value;  // discarded: the argument left out
        bool expected;
    };
    // The rule matches JavaScript's: an empty list or object counts as true, null as false, and
    // 0.5 as true, so a number must not be cut down to an integer first. An argument left out
    // counts as false.
    const std::vector<Case> cases{{true, true},         {false, false},         {1, true},
                                  {0, false},           {0.5, true},            {"ya", true},
                                  {"", false},          {nullptr, false},       {Json::array(), true},
                                  {Json::object(), true}, {Json::value_t::discarded, false}};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].value.dump());
        Json args = Json::array({"1. DOWNLOAD PREPOP FAKTUR (EXCEL)", "2025", {"Januari", "Maret"}});
        if (!cases[i].value.is_discarded()) args.push_back(cases[i].value);
        const auto answer = call("execute_period_mission", args);
        ASSERT_EQ(answer.at("started"), true);
        // Each round makes one call, so round i waits for i + 1 recorded calls and then reads the
        // one at index i.
        ASSERT_TRUE(missions.wait_for_calls(i + 1));
        const auto seen = missions.calls().at(i);
        // This entry is the one recorder that passes download_pdf on; the others leave it unset,
        // which would equal neither true nor false below.
        EXPECT_EQ(seen.mission, "jalankan_download_prepop_faktur");
        EXPECT_EQ(seen.tahun, "2025");
        EXPECT_EQ(seen.bulan, (std::vector<std::string>{"Januari", "Maret"}));
        EXPECT_EQ(seen.download_pdf, cases[i].expected);
        // Runs the stored callback, which ends the mission, so that the next round starts from an
        // idle bridge.
        missions.finish(i);
        ASSERT_FALSE(api().is_mission_running);
    }
}

TEST_F(BridgeMethodsTest, AnswersComeBackAsJson) {
    const auto theme = call("toggle_theme", Json::array());
    ASSERT_TRUE(theme.is_string());
    EXPECT_EQ(theme, "Light");  // no stored theme counts as Dark
    EXPECT_EQ(call("toggle_theme", Json::array()), "Dark");

    // JSON null stands for a field the page left empty.
    EXPECT_TRUE(call("test_telegram", Json::array({nullptr, nullptr})).is_object());
}

}  // namespace
}  // namespace pellum::test
