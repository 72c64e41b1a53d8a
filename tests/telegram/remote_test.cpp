#include "telegram/telegram_remote.h"

#include <gtest/gtest.h>

#include "config/progress_text.h"
#include "telegram/message_fit.h"
#include "config/settings.h"
#include "settings/user_settings.h"
#include "telegram_fixture.h"

namespace pellum::telegram {
namespace {

using namespace std::chrono_literals;
using test::FakeBotApi;

class Remote : public test::TelegramTest {
protected:
    // What the chat receives for /status while the progress text is `progress`.
    std::vector<std::string> status_reply(const std::string& progress) {
        configure();
        config::set_progress_text(progress);
        TelegramRemote remote;
        remote.start();
        api.push_text_message(kChat, "/status");
        EXPECT_TRUE(api.wait_until([](const auto& rs) {
            return std::any_of(rs.begin(), rs.end(), [](const auto& r) { return r.bot_method == "sendMessage" && r.status; });
        }));
        stop_listening(remote);
        return api.delivered_texts();
    }
    std::string bot(const std::string& method) const { return "/bot" + api.token() + "/" + method; }
    std::vector<std::string> replies() const {
        std::vector<std::string> texts;
        for (const auto& r : api.requests_of("sendMessage")) texts.push_back(nlohmann::json::parse(r.body)["text"]);
        return texts;
    }
    bool wait_for_replies(size_t n) {
        return api.wait_for_messages(n);
    }
};

TEST_F(Remote, WithoutSettingsItSaysSoAndAsksNothing) {
    TelegramRemote remote;
    remote.start();
    EXPECT_TRUE(remote.active());
    EXPECT_FALSE(remote.listening());
    EXPECT_TRUE(wait_for_log("[SYS] Remote Telegram NONAKTIF (Token belum diset)."));
    // Gives a listener that should not exist the time to send a request.
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(api.requests().empty());
}

TEST_F(Remote, StartsWithTheWebhookThenPollsFromOffsetOneWithTheHold) {
    configure();
    TelegramRemote remote;
    remote.start();
    EXPECT_TRUE(wait_for_log("[SYS] Remote Telegram AKTIF. Menunggu perintah..."));
    // Four requests cover the webhook removal, the backlog call and two polls. The second poll
    // repeats offset 1, which shows that an empty answer does not move the offset.
    ASSERT_TRUE(api.wait_until([](const auto& rs) { return rs.size() >= 4; }));
    const auto rs = api.requests();
    EXPECT_EQ(rs[0].http_method, "GET");
    EXPECT_EQ(rs[0].target, bot("deleteWebhook"));
    // In the Bot API a negative offset counts from the end of the queue, so -1 asks for the newest
    // update alone, and timeout 0 returns without holding.
    EXPECT_EQ(rs[1].target, bot("getUpdates") + "?offset=-1&timeout=0") << "the backlog is set aside";
    EXPECT_EQ(rs[2].target, bot("getUpdates") + "?offset=1&timeout=20");
    EXPECT_EQ(rs[3].target, bot("getUpdates") + "?offset=1&timeout=20");
    stop_listening(remote);
}

TEST_F(Remote, StatusCommandWithCapitalsAndBlanksGetsTheProgressText) {
    configure();
    config::set_progress_text("Bulan Maret 2025\nHalaman 3");
    TelegramRemote remote;
    remote.start();
    const auto id = api.push_text_message(kChat, "  /STATUS \n");
    ASSERT_TRUE(wait_for_replies(1));
    EXPECT_EQ(replies(), std::vector<std::string>{"🤖 *LAPORAN PELLUM OPS*\n\nStatus: Bulan Maret 2025\nHalaman 3"});
    const auto reply = nlohmann::ordered_json::parse(api.requests_of("sendMessage")[0].body);
    // Comparing the dumped text also pins the key order and the chat id being a string. The middle
    // piece is an ordinary literal, so its \\n reaches the parser as a JSON escape; a real line
    // break inside a JSON string would not parse.
    EXPECT_EQ(reply.dump(), nlohmann::ordered_json::parse(R"({"chat_id":"5550001","text":")" +
                                                          std::string("🤖 *LAPORAN PELLUM OPS*\\n\\nStatus: Bulan Maret 2025\\nHalaman 3") +
                                                          R"(","parse_mode":"Markdown"})").dump());
    EXPECT_TRUE(wait_for_log("[REMOTE] Perintah masuk: /status"));
    // Asking for the id after the handled one confirms it to Telegram: after update 7 the next
    // poll carries offset=8.
    const std::string next = bot("getUpdates") + "?offset=" + std::to_string(id + 1) + "&timeout=20";
    EXPECT_TRUE(api.wait_until([&](const auto& rs) { return rs.back().target == next; }));
    stop_listening(remote);
    EXPECT_TRUE(events.all().empty());
}

TEST_F(Remote, EmptyProgressEndsTheReplyAfterStatus) {
    configure();
    TelegramRemote remote;
    remote.start();
    api.push_text_message(kChat, "/cek");
    ASSERT_TRUE(wait_for_replies(1));
    // The blank after the colon stays even when no progress text follows it.
    EXPECT_EQ(replies()[0], "🤖 *LAPORAN PELLUM OPS*\n\nStatus: ");
    stop_listening(remote);
}

TEST_F(Remote, AForeignChatGetsTheWarningAndNothingElse) {
    configure();
    TelegramRemote remote;
    remote.start();
    // ids that hold the configured one, or are held by it, are strangers all the same
    for (const std::int64_t stranger : {999LL, 55500011LL, -1005550001LL, 555000LL}) {
        // The chat is 5550001: 55500011 begins with it and 555000 is its beginning, so comparing
        // ids by substring or prefix would let these stop the program.
        api.push_text_message(stranger, "/STOP");
        // Waiting for each refusal before the next push ties every log line to its own stranger.
        // The text is logged in lower case, hence /stop for /STOP.
        ASSERT_TRUE(wait_for_log("[WARN] Akses ditolak dari ID asing: " + std::to_string(stranger) + ". Pesan: /stop"));
    }
    // The owner's command comes last. Once it is answered the strangers' updates have been dealt
    // with, and a single reply in total means none of them got one.
    api.push_text_message(kChat, "/status");
    ASSERT_TRUE(wait_for_replies(1));
    stop_listening(remote);
    EXPECT_EQ(replies().size(), 1u);
    EXPECT_TRUE(events.all().empty());
}

TEST_F(Remote, AStrangersTextIsLoggedOnOneBoundedLine) {
    configure();
    TelegramRemote remote;
    remote.start();
    // The line break followed by a time stamp imitates a log entry of its own; it must come out as
    // a blank within the warning line.
    api.push_text_message(999, "hello\n[00:00:00] [SUCCESS] FORGED LINE");
    api.push_text_message(998, std::string(8'000'000, 'x'));
    ASSERT_TRUE(wait_for_log("[WARN] Akses ditolak dari ID asing: 999. Pesan: hello [00:00:00] [success] forged line"));
    ASSERT_TRUE(wait_for_log("[WARN] Akses ditolak dari ID asing: 998. Pesan: xxx"));
    stop_listening(remote);
    for (const auto& line : log_lines()) {
        EXPECT_LT(line.size(), 1100u);
        if (line.find("998") != std::string::npos) {
            // The cut mark closes the line, so the end of a long message can be told from one that
            // was shortened.
            EXPECT_TRUE(line.ends_with("x…[terpotong]")) << line.substr(0, 80);
        }
    }
    // The captured lines show what the callback received; the file is read as well because a
    // forged entry would do its harm there.
    const std::string file = test::read_file(config::settings().PATH_FULL_LOG);
    EXPECT_EQ(file.find("\r\n[00:00:00]"), std::string::npos) << "no line of the log file is forged";
    EXPECT_LT(file.size(), 10'000u);
}

TEST_F(Remote, StartWaitsNoMoreThanFiveSecondsForASilentApi) {
    configure();
    api.never_answer(true);
    TelegramRemote remote;
    const auto began = std::chrono::steady_clock::now();
    remote.start();
    const auto took = std::chrono::steady_clock::now() - began;
    // One second above the promised five, as slack for a loaded machine.
    EXPECT_LT(took, 6s);
    // With a limit of zero the condition is still checked once, so the line must already be there
    // when start() returns.
    EXPECT_TRUE(wait_for_log("[SYS] Remote Telegram AKTIF. Menunggu perintah...", 0s));
    EXPECT_TRUE(remote.listening());
    api.never_answer(false);
    // what did not fit runs on the listener's own thread
    const std::string poll = bot("getUpdates") + "?offset=1&timeout=20";
    EXPECT_TRUE(api.wait_until([&](const auto& rs) { return !rs.empty() && rs.back().target == poll; }, 40s));
    stop_listening(remote);
}

TEST_F(Remote, AStatusWithMarkdownMarksInTheProgressArrivesWhole) {
    EXPECT_EQ(status_reply("Error Sistem: unknown error: net::ERR_NAME_NOT_RESOLVED\nFile: a_b*.pdf"),
              std::vector<std::string>{"🤖 *LAPORAN PELLUM OPS*\n\nStatus: Error Sistem: unknown error: "
                                                              "net::ERR\\_NAME\\_NOT\\_RESOLVED\nFile: a\\_b\\*.pdf"});
}

TEST_F(Remote, AStatusWithBrokenBytesAndAHugeProgressIsStillAnswered) {
    const auto texts = status_reply("File: rekap\xff.pdf " + std::string(10'000, 'x'));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_TRUE(texts[0].starts_with("🤖 *LAPORAN PELLUM OPS*\n\nStatus: File: rekap\uFFFD.pdf xxx")) << texts[0].substr(0, 80);
    EXPECT_TRUE(texts[0].ends_with(MESSAGE_CUT_MARK));
}

TEST_F(Remote, OtherTextsAndNonTextUpdatesOnlyMoveOn) {
    configure();
    TelegramRemote remote;
    remote.start();
    // Comes from the owner's chat and says /stop, but as an edit rather than a new message, so it
    // must not stop anything.
    api.push_update({{"edited_message", {{"chat", {{"id", kChat}}}, {"text", "/stop"}}}});
    // A message without a text field must be passed over without ending the loop.
    api.push_update({{"message", {{"chat", {{"id", kChat}}}, {"photo", nlohmann::json::array()}}}});
    api.push_text_message(kChat, "/stop@pellum_bot");
    api.push_text_message(kChat, "stop");
    const auto last = api.push_text_message(kChat, "/progress");
    ASSERT_TRUE(wait_for_replies(1));
    EXPECT_TRUE(wait_for_log("[REMOTE] Perintah masuk: /stop@pellum_bot"));
    EXPECT_TRUE(wait_for_log("[REMOTE] Perintah masuk: stop"));
    // The offset follows the last of the five updates, so the ignored ones are confirmed too and
    // do not come back.
    const std::string next = bot("getUpdates") + "?offset=" + std::to_string(last + 1) + "&timeout=20";
    EXPECT_TRUE(api.wait_until([&](const auto& rs) { return rs.back().target == next; }));
    stop_listening(remote);
    EXPECT_EQ(replies().size(), 1u);
    EXPECT_TRUE(events.all().empty());
}

TEST_F(Remote, StopRepliesConfirmsLetsSleepEndsOurDriversAndExitsInThatOrder) {
    configure();
    // Fails the test if the listener calls it: a remote stop goes through the recorded power,
    // process and exit calls instead.
    TelegramRemote remote([] { ADD_FAILURE() << "the owner's callback is not the listener's to call"; });
    remote.start();
    const auto id = api.push_text_message(kChat, "/matikan");
    // The exit is the last step, so once it is recorded the lists below are complete. No
    // stop_listening() is needed, as the loop ends by itself.
    ASSERT_TRUE(events.wait_for("exit 0", 10s));

    const auto rs = api.requests();
    const auto ev = events.all();
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].what, "allow_sleep");
    EXPECT_EQ(ev[1].what, "end chromedriver");
    EXPECT_EQ(ev[2].what, "exit 0");
    // The number of requests at the first event locates the two before it: with n = 5, rs[3] is
    // the reply and rs[4] the confirmation.
    const size_t n = ev[0].requests_before;
    // n is unsigned, so n - 2 would wrap to a huge index if fewer than two requests had been made.
    ASSERT_GE(n, 2u);
    EXPECT_EQ(rs[n - 2].bot_method, "sendMessage");
    EXPECT_EQ(nlohmann::json::parse(rs[n - 2].body)["text"], "🚨 *PERINTAH DITERIMA*\nMematikan Pellum by Dravo secara paksa...");
    // This extra call confirms the command before the exit. Without it Telegram would still hold
    // the update and hand it out to the next start.
    EXPECT_EQ(rs[n - 1].target, bot("getUpdates") + "?offset=" + std::to_string(id + 1));
    EXPECT_EQ(ev[2].requests_before, n) << "nothing sent after the confirmation";

    // The recorded exit returns to its caller, so a loop that carried on would show up here as
    // further polls.
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(api.requests().size(), n) << "the loop ends with the stop";
}

TEST_F(Remote, AStopQueuedBeforeTheStartDoesNothing) {
    configure();
    const auto stale = api.push_text_message(kChat, "/stop", 3600s);
    TelegramRemote remote;
    remote.start();
    // The backlog call reveals the id of the queued stop, and polling starts one past it, so the
    // command is never handed over as a new one.
    const std::string first_poll = bot("getUpdates") + "?offset=" + std::to_string(stale + 1) + "&timeout=20";
    ASSERT_TRUE(api.wait_until([&](const auto& rs) { return !rs.empty() && rs.back().target == first_poll; }));
    api.push_text_message(kChat, "/status");
    ASSERT_TRUE(wait_for_replies(1));
    stop_listening(remote);
    EXPECT_EQ(replies().size(), 1u);
    EXPECT_TRUE(events.all().empty());
}

TEST_F(Remote, WhenTheBacklogCannotBeSetAsideOldMessagesAreStillLeftAlone) {
    configure();
    api.push_text_message(kChat, "/stop", 3600s);
    // Set before start(), so that the backlog call itself fails and the old stop later arrives
    // through an ordinary poll.
    api.fail_polls(502, "Bad Gateway");
    TelegramRemote remote;
    remote.start();
    ASSERT_TRUE(wait_for_log("[ERR] Telegram Listener API Error: 502 - Bad Gateway"));
    api.clear_poll_failure();
    // Here the offset gave no protection; the command is recognised as old and refused by the
    // listener itself.
    ASSERT_TRUE(wait_for_log("Perintah lama diabaikan: /stop"));
    api.push_text_message(kChat, "/status");
    ASSERT_TRUE(wait_for_replies(1));
    stop_listening(remote);
    EXPECT_TRUE(events.all().empty());
}

TEST_F(Remote, ApiErrorsAndBrokenUpdatesAreLoggedWithTheTokenMasked) {
    configure();
    // The error body repeats the token, as the listener logs the body of a failed answer.
    api.fail_polls(401, R"({"ok":false,"description":"token )" + api.token() + R"( is not valid"})");
    TelegramRemote remote;
    remote.start();
    ASSERT_TRUE(wait_for_log("[ERR] Telegram Listener API Error: 401 - "));
    api.clear_poll_failure();
    api.push_update({{"message", {{"text", "/status"}}}});  // no chat
    ASSERT_TRUE(wait_for_log("[ERR] Error Koneksi Telegram Listener: "));
    stop_listening(remote);
    // The fixture's destructor checks that the token is absent. This checks that the mask took its
    // place, which a log without the error text would not show.
    EXPECT_TRUE(wait_for_log("[TOKEN]"));
}

TEST_F(Remote, AnUnreachableApiIsLoggedWithoutTheToken) {
    // A port where nothing listens stands for Telegram out of reach.
    ASSERT_TRUE(settings::simpan_config_telegram(api.token(), "5550001"));
    // Copied after the save, so that what the save changed in the installed settings is kept and
    // only the address differs.
    config::Settings s = config::settings();
    s.TELEGRAM_API_BASE = "http://127.0.0.1:1";
    config::install_settings(s);
    TelegramRemote remote;
    remote.start();
    EXPECT_TRUE(remote.listening());
    ASSERT_TRUE(wait_for_log("[ERR] Error Koneksi Telegram Listener: "));
    remote.set_active(false);
    // stop_listening() watches the fake's request count, which stays still here from the start
    // because nothing reaches the fake. The listener's own state is polled instead.
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (remote.listening() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(remote.listening()) << "the listener ends after it is told to";
}

TEST_F(Remote, TheTokenIsNowhereOnDiskInTheClear) {
    configure();
    TelegramRemote remote;
    remote.start();
    api.push_text_message(kChat, "/status");
    api.push_text_message(999, "/stop");
    ASSERT_TRUE(wait_for_replies(1));
    ASSERT_TRUE(wait_for_log("Akses ditolak"));
    stop_listening(remote);
    // Looks for the part after the colon, so a copy with the colon encoded is found as well.
    const std::string secret_part = api.token().substr(api.token().find(':') + 1);
    size_t files = 0;
    // The settings folders and XDG_CONFIG_HOME all lie below this folder, so the walk covers the
    // configuration as well as the log.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home.path())) {
        if (!entry.is_regular_file()) continue;
        ++files;
        EXPECT_EQ(test::read_file(entry.path()).find(secret_part), std::string::npos) << entry.path();
    }
    // Guards against a pass that means nothing, as an empty folder would hold no token either.
    EXPECT_GE(files, 3u) << "settings, key and log file were looked at";
}

TEST_F(Remote, ReplacedListenerStopsPolling) {
    configure();
    TelegramRemote remote;
    remote.start();
    // The third request is the first real poll, so the listener is known to be in its loop before
    // it is told to end.
    ASSERT_TRUE(api.wait_until([](const auto& rs) { return rs.size() >= 3; }));
    stop_listening(remote);
    const size_t after = api.requests().size();
    std::this_thread::sleep_for(400ms);
    EXPECT_EQ(api.requests().size(), after);
    EXPECT_FALSE(remote.active());
}

}  // namespace
}  // namespace pellum::telegram
