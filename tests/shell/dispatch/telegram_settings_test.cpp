// Reading, testing and saving the Telegram settings, against the fake Bot API.

#include <gio/gio.h>

#include <cstdlib>
#include <optional>
#include <thread>

#include "dispatch_fixture.h"
#include "fake_bot_api.h"
#include "net/proxy_resolver.h"
#include "netrig/tinyproxy.h"
#include "settings/user_settings.h"
#include "telegram/telegram.h"
#include "temp_folder.h"

namespace pellum::test {
namespace {

using shell::Json;
using namespace std::chrono_literals;

// Exercises the bridge's calls for reading, testing and saving the Telegram settings, with the API
// base pointed at a fake Bot API that records each request. Saving writes the settings file and
// then puts a new listener in place of the old one, while a test message uses the token and chat
// it is given and stores nothing. The tests compare three views of the same action: the answer to
// the page, the requests that arrived and the pushed log lines. The proxy fixture adds a desktop
// proxy, whose log shows which way the requests went.
class TelegramSettingsTest : public DispatchTest {
protected:
    TelegramSettingsTest() { point_telegram_at(bot.base_url()); }
    void point_telegram_at(const std::string& base) {
        auto s = shell.settings();
        s.TELEGRAM_API_BASE = base;
        config::install_settings(s);
    }
    // Looks through the log lines as the page received them, since a secret there would be visible
    // to the user.
    bool no_line_holds(const std::string& secret) const {
        for (const auto& line : log_lines())
            if (line.find(secret) != std::string::npos) return false;
        return true;
    }

    FakeBotApi bot;
};

// The desktop's proxy settings, in GSettings' memory backend: chosen before any
// test of this program reads them, since GSettings keeps its first backend.
const bool memory_backend = ::setenv("GSETTINGS_BACKEND", "memory", 1) == 0;

// Sets the desktop proxy through GSettings and undoes it afterwards. The resolver caches its
// answers, so each change of the settings is followed by clearing that cache.
class DesktopProxyTest : public TelegramSettingsTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(memory_backend);
        GSettingsSchemaSource* source = g_settings_schema_source_get_default();
        // The lookup comes first because g_settings_new ends the whole program when the schema is
        // not installed; this way the test is merely skipped.
        GSettingsSchema* schema = source ? g_settings_schema_source_lookup(source, "org.gnome.system.proxy", TRUE) : nullptr;
        if (!schema) GTEST_SKIP() << "the GNOME proxy schema is not installed";
        // The lookup gave a reference of its own, and only the schema's presence mattered.
        g_settings_schema_unref(schema);
        settings_ = g_settings_new("org.gnome.system.proxy");
    }
    void TearDown() override {
        // TearDown also runs after a skip in SetUp, and then there is no settings object to reset
        // or release.
        if (!settings_) return;
        // The memory backend lives as long as the program, so a mode left on "manual" would send
        // later tests to a proxy that is gone.
        g_settings_set_string(settings_, "mode", "none");
        g_object_unref(settings_);
        net::clear_proxy_cache();
    }
    void use_proxy(const netrig::Tinyproxy& proxy) {
        g_settings_set_string(settings_, "mode", "manual");
        // The schema's default list names loopback addresses, which would then be reached without
        // the proxy. A null list stores an empty one.
        g_settings_set_strv(settings_, "ignore-hosts", nullptr);
        // The child object is a new reference, hence the unref after the two values are set.
        GSettings* http = g_settings_get_child(settings_, "http");
        g_settings_set_string(http, "host", "127.0.0.1");
        g_settings_set_int(http, "port", proxy.port());
        g_object_unref(http);
        net::clear_proxy_cache();
    }
    size_t notices() const { return bot.requests_of("sendMessage").size(); }

    TempFolder proxies;

private:
    GSettings* settings_ = nullptr;
};

TEST_F(TelegramSettingsTest, ATestMessageGoesAsPlainTextToTheChat) {
    const auto answer = api().test_telegram("  " + bot.token() + " \t", " 5550001 ");
    EXPECT_EQ(answer, (Json{{"success", true}, {"message", "✅ Pesan uji coba berhasil terkirim ke Telegram!"}}));
    const auto sent = bot.requests_of("sendMessage");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].http_method, "POST");
    EXPECT_EQ(sent[0].token, bot.token());
    // Comparing the whole body shows that no parse mode is sent, so the text goes out as plain
    // text. The chat id is trimmed and stays a string.
    EXPECT_EQ(nlohmann::json::parse(sent[0].body),
              (nlohmann::json{{"chat_id", "5550001"},
                              {"text", "🔔 Test Notifikasi dari Pellum by Dravo (Web-Desktop) Berhasil!"}}));
}

// A missing value, an empty one and one of blanks only are treated alike, and one such field is
// enough to refuse.
TEST_F(TelegramSettingsTest, EmptyOrBlankFieldsMakeNoRequest) {
    const Json refusal{{"success", false}, {"message", "Mohon isi Bot Token dan Chat ID terlebih dahulu."}};
    EXPECT_EQ(api().test_telegram(std::nullopt, "5550001"), refusal);
    EXPECT_EQ(api().test_telegram(bot.token(), "   "), refusal);
    EXPECT_EQ(api().test_telegram(" \t ", std::nullopt), refusal);
    EXPECT_TRUE(bot.requests().empty());
}

TEST_F(TelegramSettingsTest, ARefusalByTheApiGivesItsStatus) {
    EXPECT_EQ(api().test_telegram("999:WrongToken", "5550001"),
              (Json{{"success", false}, {"message", "API Telegram menolak: HTTP 401"}}));
}

TEST_F(TelegramSettingsTest, ANetworkFailureIsExplainedWithoutTheToken) {
    // Nothing listens on this port, so the connection itself fails and no HTTP status comes back.
    point_telegram_at("http://127.0.0.1:" + std::to_string(closed_local_port()));
    // The "/", "+", "=" and "&" make the token look different once it is encoded in an address, so
    // masking the plain form alone might not be enough.
    const std::string token = "424242:AAHsecret/Part+with=odd&chars";
    const auto answer = api().test_telegram(token, "5550001");
    EXPECT_EQ(answer["success"], false);
    const auto message = answer["message"].get<std::string>();
    EXPECT_EQ(message.rfind("Gagal menghubungi Telegram: ", 0), 0u) << message;
    EXPECT_NE(message.find("127.0.0.1"), std::string::npos) << message;
    EXPECT_EQ(message.find("AAHsecret"), std::string::npos) << message;
    EXPECT_EQ(message.find("424242"), std::string::npos) << message;
    EXPECT_TRUE(no_line_holds("AAHsecret"));
}

TEST_F(TelegramSettingsTest, SettingsRoundTripThroughTheStoredFile) {
    EXPECT_EQ(api().get_telegram_settings(), (Json{{"token", ""}, {"chat_id", ""}}));
    EXPECT_EQ(api().save_telegram(" " + bot.token() + " ", " 5550001 "), (Json{{"success", true}}));
    EXPECT_EQ(api().get_telegram_settings(), (Json{{"token", bot.token()}, {"chat_id", "5550001"}}));
    EXPECT_TRUE(logged("[SECURE] Pengaturan Telegram diperbarui (Terenkripsi DPAPI)."));
    // The raw file is searched, not the decoded settings, so this fails if the token is written in
    // plain text.
    EXPECT_EQ(test::read_file(shell.settings().APP_DATA_DIR / "user_settings.json").find(bot.token()),
              std::string::npos)
        << "the token is stored protected";
    EXPECT_TRUE(no_line_holds(bot.token()));
}

TEST_F(TelegramSettingsTest, SavingEmptyFieldsSwitchesTheRemoteControlOff) {
    EXPECT_EQ(api().save_telegram(std::nullopt, ""), (Json{{"success", true}}));
    EXPECT_EQ(api().get_telegram_settings(), (Json{{"token", ""}, {"chat_id", ""}}));
    const auto remote = api().telegram_remote.get();
    // Empty fields still leave a remote object in place; it logs that it is off and sends no
    // request.
    ASSERT_TRUE(remote);
    EXPECT_TRUE(logged("Remote Telegram NONAKTIF"));
    EXPECT_TRUE(bot.requests().empty());
}

TEST_F(TelegramSettingsTest, SavingReplacesTheListenerAndEndsTheOldOne) {
    ASSERT_EQ(api().save_telegram(bot.token(), "5550001")["success"], true);
    const auto first = api().telegram_remote.get();
    ASSERT_TRUE(first);
    // The first poll must have arrived before the listener is replaced. Otherwise the missing
    // polls at the end could mean that it never began.
    ASSERT_TRUE(bot.wait_until([](const auto& r) {
        for (const auto& x : r)
            if (x.bot_method == "getUpdates") return true;
        return false;
    }));
    EXPECT_EQ(first->app_callback_stop() ? 1 : 0, 1) << "the listener keeps the shutdown callback";

    ASSERT_EQ(api().save_telegram("", "")["success"], true);
    const auto second = api().telegram_remote.get();
    EXPECT_NE(first, second);
    EXPECT_FALSE(first->active());
    // The old listener stops polling once its current cycle ends.
    std::this_thread::sleep_for(600ms);
    // The count is taken after one pause and compared after another of the same length. The new
    // listener has empty fields and makes no requests, so an increase could only come from the old
    // one.
    const auto polls = bot.requests_of("getUpdates").size();
    std::this_thread::sleep_for(600ms);
    EXPECT_EQ(bot.requests_of("getUpdates").size(), polls);
}

TEST_F(TelegramSettingsTest, ATokenWhoseKeyIsLostShowsEmptyAndAsksOnceToBeEnteredAgain) {
    TempFolder config;  // the key of this test's own, never the user's
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // The value is copied because the pointer from getenv may no longer be valid after the setenv
    // below. The optional tells an unset variable from an empty one, so that the end of the test
    // can restore either.
    const std::optional<std::string> before = saved ? std::optional<std::string>(saved) : std::nullopt;
    ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    ASSERT_EQ(api().save_telegram(bot.token(), "5550001")["success"], true);
    // Without the key the stored token can no longer be decoded, while the chat id is still
    // readable.
    std::filesystem::remove(config / "pellum" / "secret.key");

    EXPECT_EQ(api().get_telegram_settings(), (Json{{"token", ""}, {"chat_id", "5550001"}}));
    // The second read gives the same answer but must not log the request again, which the count of
    // 1 below checks.
    EXPECT_EQ(api().get_telegram_settings(), (Json{{"token", ""}, {"chat_id", "5550001"}}));
    int told = 0;
    for (const auto& line : log_lines()) told += line.find(settings::kTokenUnreadableLine) != std::string::npos;
    EXPECT_EQ(told, 1);
    if (before) {
        ::setenv("XDG_CONFIG_HOME", before->c_str(), 1);
    } else {
        ::unsetenv("XDG_CONFIG_HOME");
    }
}

TEST_F(TelegramSettingsTest, ASettingsFileThatCannotBeWrittenLeavesTheListenerAlone) {
    ASSERT_EQ(api().save_telegram("", "")["success"], true);
    const auto running = api().telegram_remote.get();
    // A folder where the settings file belongs is never written over.
    const auto settings_file = shell.settings().APP_DATA_DIR / "user_settings.json";
    std::filesystem::remove(settings_file);
    std::filesystem::create_directory(settings_file);
    EXPECT_EQ(api().save_telegram(bot.token(), "5550001"),
              (Json{{"success", false}, {"message", "Gagal menyimpan file konfigurasi."}}));
    EXPECT_EQ(api().telegram_remote.get(), running);
    EXPECT_TRUE(running->active());
}

TEST_F(DesktopProxyTest, TheTestNoticesAndRepliesAllTakeTheDesktopsProxy) {
    netrig::Tinyproxy proxy(proxies / "open");
    use_proxy(proxy);
    // Saving comes before the notice below, which is given neither token nor chat, and it starts
    // the listener that answers "/status".
    ASSERT_EQ(api().save_telegram(bot.token(), "5550001")["success"], true);
    EXPECT_EQ(api().test_telegram(bot.token(), "5550001")["success"], true);
    telegram::kirim_telegram("✅ *MISI SELESAI*");
    bot.push_text_message(5550001, "/status");
    // The third message is the reply to "/status", which arrives on the listener's own time, so
    // the proxy's log is read only after it.
    ASSERT_TRUE(bot.wait_until([](const auto& rs) {
        return std::count_if(rs.begin(), rs.end(), [](const auto& r) { return r.bot_method == "sendMessage"; }) == 3;
    }));
    const std::string carried = proxy.log();
    const auto count = [&](const std::string& what) {
        size_t n = 0;
        for (auto at = carried.find(what); at != std::string::npos; at = carried.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("/sendMessage HTTP"), 3u) << "the test, the notice and the reply";
    EXPECT_EQ(count("/deleteWebhook HTTP"), 1u);
    // Polls go on for as long as the listener runs, so only a lower bound can be given.
    EXPECT_GE(count("/getUpdates?"), 2u);
    // The polling listener is replaced while the proxy still runs, since the proxy ends with this
    // function.
    EXPECT_EQ(api().save_telegram("", "")["success"], true);
}

}  // namespace
}  // namespace pellum::test
