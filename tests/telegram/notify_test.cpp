#include "telegram/telegram.h"

#include <gtest/gtest.h>

#include "telegram/markdown.h"
#include "telegram/message_fit.h"
#include "telegram/telegram_api.h"
#include "telegram/telegram_command.h"
#include "telegram_fixture.h"

namespace pellum::telegram {
namespace {

using namespace std::chrono_literals;

class Notify : public test::TelegramTest {};

TEST_F(Notify, SendsTheHeaderAndTheMessageUnchangedToTheChat) {
    // The blanks around the id are part of the test: the body must carry "-1001234", trimmed and
    // as a string.
    configure(" -1001234 ");
    kirim_telegram("🚀 *MISI DIMULAI*\nEbupot_2025 [x](y)");
    ASSERT_TRUE(api.wait_until([](const auto& rs) { return !rs.empty(); }));
    const auto r = api.requests()[0];
    EXPECT_EQ(r.http_method, "POST");
    EXPECT_EQ(r.target, "/bot" + api.token() + "/sendMessage");
    // The ordered JSON type keeps keys as they were sent; the plain one would sort them and the
    // key order check below would mean nothing.
    const auto body = nlohmann::ordered_json::parse(r.body);
    std::vector<std::string> keys;
    for (const auto& [k, v] : body.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"chat_id", "text", "parse_mode"}));
    EXPECT_EQ(body["chat_id"], "-1001234");
    EXPECT_EQ(body["text"], "🤖 *PELLUM OPS*\n\n🚀 *MISI DIMULAI*\nEbupot_2025 [x](y)");
    EXPECT_EQ(body["parse_mode"], "Markdown");
}

TEST_F(Notify, NotConfiguredSendsNothing) {
    kirim_telegram("a");
    configure("");
    kirim_telegram("b");
    // Nothing can be waited for when nothing should happen, so this leaves time for a stray
    // background send to show up.
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(api.requests().empty());
}

TEST_F(Notify, ReturnsAtOnceWhileTheServerNeverAnswers) {
    configure();
    api.never_answer(true);
    const auto began = std::chrono::steady_clock::now();
    kirim_telegram("x");
    kirim_telegram("y");
    EXPECT_LT(std::chrono::steady_clock::now() - began, 500ms);
    // Both requests still reach the server, so the quick return does not come from dropping the
    // messages.
    EXPECT_TRUE(api.wait_until([](const auto& rs) { return rs.size() == 2; }));
    EXPECT_TRUE(log_lines().empty());
}

TEST_F(Notify, ARefusedMessageIsDroppedSilently) {
    configure();
    kirim_telegram("❌ *SISTEM ERROR*\nunknown error: net::ERR_NAME_NOT_RESOLVED");  // Telegram refuses the lone _
    kirim_telegram("✅ *MISI SELESAI*");
    ASSERT_TRUE(api.wait_until([](const auto& rs) {
        // A non-zero status marks a request that has been answered. Arrival alone would be too
        // early to look at the delivered texts.
        return rs.size() == 2 && std::all_of(rs.begin(), rs.end(), [](const auto& r) { return r.status != 0; });
    }));
    EXPECT_EQ(api.delivered_texts()[0], "🤖 *PELLUM OPS*\n\n✅ *MISI SELESAI*");
    EXPECT_TRUE(log_lines().empty());
}

// A file name that is no UTF-8 and a notice past the API's length both reach the chat.
TEST_F(Notify, BrokenUtf8AndAnOverlongNoticeAreStillDelivered) {
    configure();
    kirim_telegram("📄 *REKAP SELESAI*\nFile: " + escape_markdown("rekap_\xff\xfe_\xc3.pdf"));
    ASSERT_TRUE(api.wait_until([](const auto& rs) { return rs.size() == 1 && rs[0].status != 0; }));
    kirim_telegram("*Daftar:* `" + std::string(9000, 'x') + "`");
    ASSERT_TRUE(api.wait_until([](const auto& rs) { return rs.size() == 2 && rs[1].status != 0; }));
    const auto texts = api.delivered_texts();
    ASSERT_EQ(texts.size(), 2u) << "refused: " << api.requests().back().status;
    EXPECT_EQ(texts[0], "🤖 *PELLUM OPS*\n\n📄 *REKAP SELESAI*\nFile: rekap\\_\uFFFD\uFFFD\\_\uFFFD.pdf");
    EXPECT_TRUE(texts[1].ends_with("x`" + std::string(MESSAGE_CUT_MARK))) << texts[1].substr(texts[1].size() - 40);
}

struct FitCase {
    const char* what;
    std::string text;
    std::string head;  // what the fitted text holds before the cut mark; the text itself when it fits
    bool cut;
};

std::string times(std::size_t n, std::string_view piece) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += piece;
    return out;
}

// Room for text before the cut mark, one unit kept for a closing mark.
const std::size_t kRoom = MESSAGE_LIMIT - 20 - 1;

TEST(TelegramMessageFit, ReplacesBrokenBytesAndCutsOnACharacterWithEveryEntityClosed) {
    const FitCase cases[] = {
        {"broken bytes", "a\xff" "b\xc3", "a\uFFFDb\uFFFD", false},
        {"overlong and surrogate", "\xc0\xaf|\xed\xa0\x80", "\uFFFD\uFFFD|\uFFFD\uFFFD\uFFFD", false},
        {"exactly the limit", std::string(MESSAGE_LIMIT, 'x'), std::string(MESSAGE_LIMIT, 'x'), false},
        {"one past the limit", std::string(MESSAGE_LIMIT + 1, 'x'), std::string(kRoom, 'x'), true},
        {"emoji count two units", times(2100, "😀"), times(kRoom / 2, "😀"), true},
        {"open bold is closed", "*" + std::string(5000, 'x') + "*", "*" + std::string(kRoom - 1, 'x') + "*", true},
        {"open code is closed", "ok `" + std::string(5000, 'x') + "`", "ok `" + std::string(kRoom - 4, 'x') + "`", true},
        {"bold with a backslash at the cut", "*" + std::string(kRoom - 2, 'x') + "\\y*" + std::string(100, 'z'), "*" + std::string(kRoom - 2, 'x') + "*", true},
        {"an empty open italic is dropped", std::string(kRoom - 1, 'x') + "_" + std::string(100, 'y') + "_",
         std::string(kRoom - 1, 'x'), true},
        {"an open code block is dropped", "a\n```" + std::string(5000, 'x') + "```", "a\n", true},
        {"an open link is dropped", "a [" + std::string(5000, 'x') + "](http://e.example)", "a ", true},
        {"escaped marks open nothing", "\\*\\_ " + std::string(5000, 'x'), "\\*\\_ " + std::string(kRoom - 5, 'x'), true},
    };
    for (const auto& c : cases) {
        const std::string fitted = fit_message(c.text);
        EXPECT_EQ(fitted, c.cut ? c.head + std::string(MESSAGE_CUT_MARK) : c.head) << c.what;
    }
    EXPECT_EQ(MESSAGE_CUT_MARK, "\n… (pesan terpotong)");  // 20 units, as kRoom counts
}

TEST(TelegramMarkdown, OutsideTextIsEscapedSoThatTelegramShowsItAsItIs) {
    // Just the four marks _ * ` and [ gain a backslash; a closing bracket, parentheses and a
    // backslash pass through as they are.
    const struct { const char* text; const char* escaped; } cases[] = {
        {"unknown error: net::ERR_NAME_NOT_RESOLVED", "unknown error: net::ERR\\_NAME\\_NOT\\_RESOLVED"},
        {"a*b`c[d]e_f", "a\\*b\\`c\\[d]e\\_f"},
        {"__", "\\_\\_"},
        {"no marks: (x) ] \\ é", "no marks: (x) ] \\ é"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(escape_markdown(c.text), c.escaped) << c.text;
}

TEST(TelegramCommands, ExactCommandsOnlyAfterLowerCaseAndTrim) {
    const std::pair<const char*, RemoteCommand> cases[] = {
        {"/stop", RemoteCommand::stop},       {" /SHUTDOWN\t", RemoteCommand::stop}, {"/Matikan", RemoteCommand::stop},
        {"/status", RemoteCommand::status},   {"/PROGRESS ", RemoteCommand::status}, {"\n/cek", RemoteCommand::status},
        {"/stop@pellum_bot", RemoteCommand::none}, {"stop", RemoteCommand::none}, {"/stop now", RemoteCommand::none},
        {"", RemoteCommand::none},
    };
    // The whole text has to equal a command after trimming and lower-casing, so a bot suffix or a
    // trailing word gives none.
    for (const auto& [text, expected] : cases) EXPECT_EQ(remote_command(command_text(text)), expected) << text;
}

TEST(TelegramMask, EveryCopyOfTheTokenPlainOrEncodedIsMasked) {
    const std::string token = "123:ABC-def";
    EXPECT_EQ(mask_token("GET /bot123:ABC-def/x and /bot123%3AABC-def/y, 123:ABC-def", token),
              "GET /bot[TOKEN]/x and /bot[TOKEN]/y, [TOKEN]");
    // Two copies back to back: the search has to go on right behind the first replacement.
    EXPECT_EQ(mask_token("123:ABC-def123:ABC-def", token), "[TOKEN][TOKEN]");
    EXPECT_EQ(mask_token("no token here", token), "no token here");
    // An empty token must leave the text alone, although an empty string can be found at every
    // position.
    EXPECT_EQ(mask_token("anything", ""), "anything");
}

}  // namespace
}  // namespace pellum::telegram
