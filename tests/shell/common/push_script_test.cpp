/*
 * Checks the script text that carries back-end values to the page, and the update record shown at
 * the start. push_script calls a page function only if it exists and writes the arguments as ASCII
 * JSON, which the tests cut out and parse again.
 */
#include "shell/common/page_script.h"

#include <gtest/gtest.h>

#include "shell/common/bridge_state.h"

namespace pellum::shell {
namespace {

// The page receives what the back end meant, whatever the text holds.
TEST(PushScript, ArgumentsArriveAsAsciiJsonInOrder) {
    const std::string line = "[10:00:00] [INFO] \"kutip\" \\ garis\nbaru ✅ 🚀 </script>";
    const auto script = push_script("onLogLine", {Json(line), Json("INFO")});
    const std::string head = "if (window.onLogLine) window.onLogLine(";
    ASSERT_EQ(script.rfind(head, 0), 0u) << script;
    ASSERT_EQ(script.substr(script.size() - 2), ");");
    for (unsigned char c : script) EXPECT_LT(c, 0x80) << script;
    // What lies between the head and the closing two characters is a bare argument list; the added
    // brackets make it one JSON array.
    const auto args = Json::parse("[" + script.substr(head.size(), script.size() - head.size() - 2) + "]");
    EXPECT_EQ(args, (Json{line, "INFO"}));
    EXPECT_NE(script.find("\\ud83d\\ude80"), std::string::npos) << "emoji as a surrogate pair";
}

TEST(PushScript, MapsKeepTheirKeyOrder) {
    // Sorted keys would put color before text, so this passes only if Json keeps the order of
    // insertion.
    Json payload{{"text", "🟢 Dravo Cloud (5ms)"}, {"color", "#10b981"}};
    EXPECT_EQ(push_script("onPingUpdate", {payload}),
              "if (window.onPingUpdate) window.onPingUpdate({\"text\":\"\\ud83d\\udfe2 Dravo Cloud (5ms)\","
              "\"color\":\"#10b981\"});");
}

TEST(PushScript, InitialUpdateRecordHasNoSuccessOrMessage) {
    const auto info = initial_update_info();
    std::vector<std::string> keys;
    for (const auto& [key, value] : info.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"available", "current_version", "latest_version", "min_required_version",
                                              "mandatory", "download_url", "release_date", "release_notes"}));
    EXPECT_EQ(info["available"], false);
    EXPECT_EQ(info["mandatory"], false);
}

}  // namespace
}  // namespace pellum::shell
