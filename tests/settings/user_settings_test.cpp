/*
 * Drives the theme and Telegram settings through their readers and savers and checks the JSON file
 * they share: its exact bytes, the move of older token forms into the protected one, and what
 * happens when the file, key or lock cannot be used. Each test works under the root of its own
 * TestSettings, with XDG_CONFIG_HOME placing the key there too. A fake protector makes stored
 * tokens predictable, and log lines are caught through the process-wide callback. Forked children
 * check that nothing blocks and that two processes can save at once.
 */
#include "settings/user_settings.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <regex>
#include <thread>

#include <nlohmann/json.hpp>

#include "doubles.h"
#include "platform/clock.h"
#include "platform/file_lock.h"
#include "platform/seam.h"
#include "services/log.h"
#include "settings/base64.h"
#include "settings/secret_protection.h"
#include "temp_folder.h"
#include "test_settings.h"

namespace pellum::settings {
namespace {

using platform::Override;
using platform::SecretProtector;

class UserSettings : public ::testing::Test {
protected:
    // The real protector's key lives below this folder, so the redirection keeps tests away from
    // the user's own key and lets them remove, damage or swap it.
    void SetUp() override { ::setenv("XDG_CONFIG_HOME", (env.root() / "config").c_str(), 1); }
    std::filesystem::path file() const { return env.settings().APP_DATA_DIR / "user_settings.json"; }
    std::string bytes() const { return test::read_file(file()); }
    void write(const std::string& content) const { test::write_file(file(), content); }
    // Nothing but the settings file itself and its lock file may stay behind in the data folder.
    std::vector<std::string> leftovers() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(env.settings().APP_DATA_DIR)) {
            const auto name = e.path().filename().string();
            // A temporary file left by a finished or failed save would be listed here.
            if (name != "user_settings.json" && name != "user_settings.json.lock") names.push_back(name);
        }
        return names;
    }

    // Files kept aside as unreadable, by name, with their content.
    std::map<std::string, std::string> kept_aside() const {
        std::map<std::string, std::string> kept;
        for (const auto& e : std::filesystem::directory_iterator(env.settings().APP_DATA_DIR)) {
            const auto name = e.path().filename().string();
            if (name.starts_with("user_settings.rusak-")) kept[name] = test::read_file(e.path());
        }
        return kept;
    }
    // The level is compared with the upper-cased word the callback receives, while the strings
    // returned are whole lines with time and level.
    std::vector<std::string> logged_lines(std::string_view level) const {
        std::lock_guard lock(log_mutex);
        std::vector<std::string> found;
        for (const auto& [line, lv] : log) {
            if (lv == level) found.push_back(line);
        }
        return found;
    }
    void TearDown() override { services::set_log_stream_callback(nullptr); }

    test::TestSettings env;
    // Mutable so that the const logged_lines can lock it.
    mutable std::mutex log_mutex;
    std::vector<std::pair<std::string, std::string>> log;
    // The comma expression installs the callback while the members are being built and then yields
    // true. It must stay the last member: log and log_mutex have to exist before a line can
    // arrive.
    bool log_catcher = (services::set_log_stream_callback([this](const std::string& line, const std::string& level) {
                            std::lock_guard lock(log_mutex);
                            log.emplace_back(line, level);
                        }),
                        true);
};

// The override is a member, so the reversing protector is in force for the whole test body,
// including each read that rewrites a token.
class WithFakeProtection : public UserSettings {
protected:
    Override<SecretProtector> protector{std::make_shared<test::ReversingProtector>()};
    // Builds the stored form a save must produce: "123:abc" is reversed to "cba:321", marked as
    // "rev:cba:321", base64-encoded and put behind "DPAPI:".
    static std::string protected_form(const std::string& token) {
        return "DPAPI:" + base64_encode("rev:" + std::string(token.rbegin(), token.rend()));
    }
};

// The two savers use different layouts: a theme save writes everything on one line, a Telegram
// save indents by two spaces and ends lines with CR LF. Each rewrites the whole file, so the
// layout follows whichever saved last, while foreign members and the member order survive.
TEST_F(WithFakeProtection, GoldenBytesAcrossThemeTelegramAndThemeSaves) {
    write(R"({"custom":{"list":[1,"é"]}})");

    ASSERT_TRUE(simpan_config_tema("Dark"));
    EXPECT_EQ(bytes(), R"({"custom": {"list": [1, "\u00e9"]}, "theme": "Dark"})");

    ASSERT_TRUE(simpan_config_telegram("  123:abc \t", " -100ü😀 "));
    const std::string enc = protected_form("123:abc");
    EXPECT_EQ(bytes(), "{\r\n"
                       "  \"custom\": {\r\n"
                       "    \"list\": [\r\n"
                       "      1,\r\n"
                       "      \"\\u00e9\"\r\n"
                       "    ]\r\n"
                       "  },\r\n"
                       "  \"theme\": \"Dark\",\r\n"
                       "  \"telegram_token_enc\": \"" + enc + "\",\r\n"
                       "  \"telegram_chat_id\": \"-100\\u00fc\\ud83d\\ude00\"\r\n"
                       "}");

    ASSERT_TRUE(simpan_config_tema("Light"));
    EXPECT_EQ(bytes(), R"({"custom": {"list": [1, "\u00e9"]}, "theme": "Light", "telegram_token_enc": ")" + enc +
                           R"(", "telegram_chat_id": "-100\u00fc\ud83d\ude00"})");

    const TelegramSettings read = baca_config_telegram();
    EXPECT_EQ(read.token, "123:abc");
    EXPECT_EQ(read.chat_id, "-100ü😀");
    EXPECT_EQ(baca_config_tema(), "Light");
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(UserSettings, RealProtectionKeepsTheTokenOutOfTheFile) {
    // No override is active in this fixture, so the token goes through the platform's own
    // protector and its key file.
    ASSERT_TRUE(simpan_config_telegram("987654:SECRET-xyz", "42"));
    EXPECT_EQ(bytes().find("SECRET"), std::string::npos);
    EXPECT_EQ(baca_config_telegram().token, "987654:SECRET-xyz");
}

TEST_F(WithFakeProtection, LegacyPlainTokenMovesIntoTheProtectedForm) {
    write(R"({"theme": "Dark", "telegram_token": " 123:legacy ", "telegram_chat_id": 42})");
    // The read itself rewrites the file: the plain member disappears, its trimmed value goes into
    // telegram_token_enc, and the numeric chat id becomes the string "42".
    const TelegramSettings first = baca_config_telegram();
    EXPECT_EQ(first.token, "123:legacy");
    EXPECT_EQ(first.chat_id, "42");
    const auto data = nlohmann::ordered_json::parse(bytes());
    EXPECT_FALSE(data.contains("telegram_token"));
    EXPECT_EQ(data["telegram_token_enc"], protected_form("123:legacy"));
    EXPECT_EQ(data["telegram_chat_id"], "42");
    // ordered_json keeps the order of the file, so begin() is the first member written.
    EXPECT_EQ(data.begin().key(), "theme") << "members keep their places";
    const TelegramSettings second = baca_config_telegram();
    EXPECT_EQ(second.token, "123:legacy");
    EXPECT_EQ(second.chat_id, "42");
}

TEST_F(WithFakeProtection, ReadableTokenFormsAreProtectedWhenRead) {
    const std::string seal_text = base64_encode("123:sealed");
    const Digest key = _get_local_hmac_key();
    // The sealed form is "SEAL:", the lower-case hex HMAC-SHA256, a colon, and the base64 text.
    // The HMAC covers the encoded text, not the token. The key is passed with its size because its
    // bytes may include zeros, which would cut a C string short.
    const std::string seal = "SEAL:" + lower_hex(hmac_sha256(std::string(reinterpret_cast<const char*>(key.data()), key.size()), seal_text)) + ":" + seal_text;
    const std::pair<std::string, std::string> cases[] = {{"123:plain", "123:plain"}, {seal, "123:sealed"}};
    for (const auto& [stored, token] : cases) {
        write(R"({"telegram_token_enc": ")" + stored + R"(", "telegram_chat_id": "7"})");
        EXPECT_EQ(baca_config_telegram().token, token);
        const auto data = nlohmann::ordered_json::parse(bytes());
        EXPECT_EQ(data["telegram_token_enc"], protected_form(token)) << stored;
        // The first read has replaced the stored form, so this one has to get the same token out
        // of the protected form.
        EXPECT_EQ(baca_config_telegram().token, token);
    }
}

TEST_F(UserSettings, AFailingProtectorLeavesTheFileByteForByte) {
    Override<SecretProtector> protector(std::make_shared<test::UnavailableProtector>());
    const std::string legacy = R"({"telegram_token":"123:legacy","telegram_chat_id":"5"})";
    write(legacy);
    const TelegramSettings read = baca_config_telegram();
    // A plain token can be read without the protector; just the move into the protected form is
    // skipped, which leaves the file as it was.
    EXPECT_EQ(read.token, "123:legacy");
    EXPECT_EQ(bytes(), legacy);
    // Without protection the save is refused as a whole; it does not fall back to storing the new
    // token in plain text.
    EXPECT_FALSE(simpan_config_telegram("123:new", "5"));
    EXPECT_EQ(bytes(), legacy);
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(WithFakeProtection, EmptyTokenIsStoredEmptyAndReadsAsNotConfigured) {
    write(R"({"theme": "Dark", "telegram_token": "old"})");
    // A token of spaces alone trims to empty, which is a valid save that clears the token and also
    // drops the old plain member.
    ASSERT_TRUE(simpan_config_telegram("   ", "  42 "));
    const auto data = nlohmann::ordered_json::parse(bytes());
    EXPECT_EQ(data["telegram_token_enc"], "");
    EXPECT_EQ(data["telegram_chat_id"], "42");
    EXPECT_FALSE(data.contains("telegram_token"));
    const TelegramSettings read = baca_config_telegram();
    EXPECT_EQ(read.token, "");
    // With an empty token the chat id reads as empty too, although the file holds 42. A token that
    // is present but cannot be opened is different: there the chat id is still returned.
    EXPECT_EQ(read.chat_id, "");
}

TEST_F(UserSettings, AnotherUsersTokenReadsEmptyBesideTheChatId) {
    ASSERT_TRUE(simpan_config_telegram("123:abc", "42"));
    ::setenv("XDG_CONFIG_HOME", (env.root() / "someone-else").c_str(), 1);
    // The new config folder does not hold the key the token was protected with, so the token reads
    // as empty. The chat id is stored unprotected and does not depend on the key.
    const TelegramSettings read = baca_config_telegram();
    EXPECT_EQ(read.token, "");
    EXPECT_EQ(read.chat_id, "42");
}

TEST_F(UserSettings, WithoutAFileReadersGiveDefaultsAndCreateNothing) {
    EXPECT_EQ(baca_config_tema(), "System");
    EXPECT_EQ(baca_config_tema("Dark"), "Dark");
    const TelegramSettings read = baca_config_telegram();
    EXPECT_TRUE(read.token.empty() && read.chat_id.empty());
    EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(UserSettings, ThemeIsReadOnlyWhenItIsOneOfTheThreeExactWords) {
    // The default passed below is "Light", a word that stands in none of these contents, so a
    // result of "Light" can come from the default alone. Case matters, a number is no theme, and a
    // byte-order mark makes the whole file unreadable.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"theme": "Dark"})", "Dark"},   {R"({"theme": "System"})", "System"}, {R"({"theme": "dark"})", "Light"},
        {R"({"theme": 3})", "Light"},       {R"({})", "Light"},                   {"not json", "Light"},
        {"\xEF\xBB\xBF{\"theme\": \"Dark\"}", "Light"}, {R"(["Dark"])", "Light"},
    };
    for (const auto& [content, expected] : cases) {
        write(content);
        EXPECT_EQ(baca_config_tema("Light"), expected) << content;
    }
    write(R"({"theme": "Dark"})");
    // The saver writes the word as given; it is the reader that falls back to the default for a
    // word it does not know.
    ASSERT_TRUE(simpan_config_tema("Blue"));
    EXPECT_EQ(bytes(), R"({"theme": "Blue"})");
    EXPECT_EQ(baca_config_tema("Light"), "Light");
}

TEST_F(UserSettings, BrokenFileIsReplaced) {
    write("{broken");
    ASSERT_TRUE(simpan_config_tema("Dark"));
    EXPECT_EQ(bytes(), R"({"theme": "Dark"})");
}

// Something that is no file where a stored file belongs: every read and save returns
// (a child bounded by an alarm shows it), says so, and leaves the thing alone.
TEST_F(UserSettings, WhatIsNoFileAtTheSettingsOrKeyPathIsRefusedWithALineAndNeverBlocks) {
    const auto key = env.root() / "config" / "pellum" / "secret.key";
    // line is the start of the expected error text. A bad settings path is reported by its own
    // path, a bad key path through the message about the token that could not be stored.
    const struct {
        const char* what;
        std::filesystem::path path;
        bool folder;
        std::string line;
    } cases[] = {
        {"a pipe as the settings file", file(), false, kNotAFileLine + file().string() + "'."},
        {"a folder as the settings file", file(), true, kNotAFileLine + file().string() + "'."},
        {"a pipe as the key", key, false, "Token Telegram tidak dapat disimpan: di tempat kunci enkripsi '" + key.string()},
        {"a folder as the key", key, true, "Token Telegram tidak dapat disimpan: di tempat kunci enkripsi '" + key.string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both folders are emptied, so neither a settings file nor a key from the case before can
        // stand in for the pipe or folder under test.
        std::filesystem::remove_all(env.settings().APP_DATA_DIR);
        std::filesystem::remove_all(key.parent_path());
        std::filesystem::create_directories(env.settings().APP_DATA_DIR);
        std::filesystem::create_directories(key.parent_path());
        if (c.folder) std::filesystem::create_directory(c.path);
        else ASSERT_EQ(::mkfifo(c.path.c_str(), 0600), 0);

        // fork copies unwritten stdio buffers, and text still in them could come out twice if the
        // child flushed them as well.
        std::fflush(nullptr);
        // Opening a pipe can wait for its other end without limit, so the calls run in a child.
        // The alarm ends a stuck child by signal, which makes WIFEXITED false below, and the test
        // run itself goes on.
        const pid_t child = ::fork();
        if (child == 0) {
            ::alarm(10);
            // A bad settings path must make the theme save fail, while a bad key concerns just the
            // token and the theme must still be saved. Comparing the result with != covers both:
            // refused needs false, not refused needs true.
            const bool settings_refused = c.path == file();
            const bool as_expected = baca_config_tema("none") == "none" && !simpan_config_telegram("123:abc", "42") &&
                                     baca_config_telegram().token.empty() &&
                                     simpan_config_tema("Dark") != settings_refused;
            ::_exit(as_expected ? 0 : 1);
        }
        ASSERT_GT(child, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "blocked until the alarm";
        EXPECT_EQ(WEXITSTATUS(status), 0) << "a read gave more than the defaults or a save succeeded";

        // The child's callback filled the child's own copy of log, which is gone with it, so the
        // parent has to look in the log file.
        const std::string logged = test::read_file(env.settings().PATH_FULL_LOG);
        EXPECT_NE(logged.find("[ERROR] " + c.line), std::string::npos) << logged;
        EXPECT_EQ(std::filesystem::is_directory(c.path), c.folder);
        EXPECT_EQ(std::filesystem::is_fifo(c.path), !c.folder);
        EXPECT_TRUE(kept_aside().empty());
        // Each case must find a line of its own, not one left by an earlier case.
        std::filesystem::remove(env.settings().PATH_FULL_LOG);
    }
}

TEST_F(WithFakeProtection, AnUnreadableFileIsKeptAsideWithOneWarningBeforeASaveWritesANewOne) {
    const std::string members = R"("telegram_token_enc": "DPAPI:cmV2OmNiYTozMjE=", "telegram_chat_id": "42")";
    struct Case {
        const char* name;
        std::string content;
        bool telegram_save;
    };
    // The cases alternate between the two savers, as either may be the first to meet an unreadable
    // file. In the last one, 32 arrays inside the object make 33 levels, one more than is
    // accepted.
    const Case cases[] = {
        {"a stray byte of broken UTF-8", "{" + members + ", \"note\": \"caf\xE9\"}", false},
        {"a JSON array", "[{" + members + "}]", true},
        {"a JSON string", "\"{}\"", false},
        {"a byte-order mark", "\xEF\xBB\xBF{" + members + "}", true},
        {"cut short", "{" + members + ", \"theme\": \"Da", false},
        {"nested 20,000 deep", "{" + members + ", \"deep\": " + std::string(20000, '[') + std::string(20000, ']') + "}",
         false},
        {"nested just past the depth a settings file may have",
         "{" + members + ", \"deep\": " + std::string(32, '[') + std::string(32, ']') + "}", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(env.settings().APP_DATA_DIR);
        // Warnings are counted for each case, so those of the case before must go.
        log.clear();
        std::filesystem::create_directories(env.settings().APP_DATA_DIR);
        write(c.content);

        ASSERT_TRUE(c.telegram_save ? simpan_config_telegram("123:new", "7") : simpan_config_tema("Light"));
        const auto kept = kept_aside();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept.begin()->second, c.content) << "kept byte for byte";
        // The name carries a date of eight digits and a time of six.
        EXPECT_TRUE(std::regex_match(kept.begin()->first, std::regex(R"(user_settings\.rusak-\d{8}-\d{6}\.json)")))
            << kept.begin()->first;
        const auto warnings = logged_lines("WARN");
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(kept.begin()->first), std::string::npos) << warnings[0];
        if (c.telegram_save) {
            EXPECT_EQ(baca_config_telegram().token, "123:new");
        } else {
            EXPECT_EQ(bytes(), R"({"theme": "Light"})");
        }

        ASSERT_TRUE(simpan_config_tema("Dark"));
        EXPECT_EQ(kept_aside().size(), 1u) << "a readable file is never kept aside";
        EXPECT_EQ(logged_lines("WARN").size(), 1u);
    }
}

TEST_F(UserSettings, AReadableFileKeepsEveryMemberWhateverItsType) {
    // These contents are unusual but readable, so a save may change the theme and nothing else. 31
    // arrays inside the object make 32 levels, the deepest nesting accepted.
    const std::pair<const char*, std::string> cases[] = {
        {"members of unexpected types",
         R"({"theme": 5, "telegram_chat_id": [1], "telegram_token_enc": {"a": null}, "x": 1.5})"},
        {"nested as deep as a settings file may be",
         R"({"deep": )" + std::string(31, '[') + std::string(31, ']') + R"(, "theme": false})"},
    };
    for (const auto& [name, content] : cases) {
        SCOPED_TRACE(name);
        write(content);
        ASSERT_TRUE(simpan_config_tema("Dark"));
        // Both contents already have a theme, so the assignment replaces its value in place.
        // Comparing parsed data ignores the layout, yet still checks every member and their order.
        auto expected = nlohmann::ordered_json::parse(content);
        expected["theme"] = "Dark";
        EXPECT_EQ(nlohmann::ordered_json::parse(bytes()), expected);
        EXPECT_TRUE(kept_aside().empty());
        EXPECT_TRUE(logged_lines("WARN").empty());
    }
}

TEST_F(WithFakeProtection, ASaveThatCannotTakeTheSharedLockFailsAndWritesNothing) {
    write(R"({"theme": "Dark"})");
    Override<platform::Clock> fast(std::make_shared<platform::FakeClock>());
    // Takes the same lock file the savers use and holds it until the test ends. With a timeout of
    // zero the lock is taken at once or not at all. It has to keep out savers in this very process
    // too.
    const auto held = platform::lock_file(env.settings().APP_DATA_DIR / "user_settings.json.lock", std::chrono::seconds(0));
    ASSERT_TRUE(held);
    EXPECT_FALSE(simpan_config_tema("Light"));
    EXPECT_FALSE(simpan_config_telegram("123:abc", "42"));
    EXPECT_EQ(bytes(), R"({"theme": "Dark"})");
}

// Each process saves its own member again and again and checks, before every
// save, that its last one is still there: the other never changes it, so a
// member lost to a stale write of the other shows at once.
TEST_F(WithFakeProtection, TwoProcessesSavingAtOnceLoseNoMember) {
    constexpr int kSaves = 300;
    // Sets the state both children expect on their first round: theme "Dark" and chat id "0".
    ASSERT_TRUE(simpan_config_tema("Dark"));
    ASSERT_TRUE(simpan_config_telegram("123:abc", "0"));
    // Round k checks what round k - 1 saved. For the theme, k = 1 expects "Dark" and saves
    // "Light", k = 2 expects "Light" and saves "Dark". For Telegram, k = 1 expects "0" and saves
    // "1". Failed saves are counted together with lost members.
    const auto run = [](bool theme) {
        int lost = 0;
        for (int k = 1; k <= kSaves; ++k) {
            if (theme) {
                lost += baca_config_tema("none") != (k % 2 ? "Dark" : "Light");
                lost += !simpan_config_tema(k % 2 ? "Light" : "Dark");
            } else {
                lost += baca_config_telegram().chat_id != std::to_string(k - 1);
                lost += !simpan_config_telegram("123:abc", std::to_string(k));
            }
        }
        // An exit status keeps just the low eight bits, so a count of 256 would look like 0. The
        // cap keeps every loss non-zero.
        return std::min(lost, 100);
    };
    std::fflush(nullptr);
    pid_t children[2];
    for (int i = 0; i < 2; ++i) {
        children[i] = ::fork();
        // _exit ends the child without running destructors or exit handlers, which belong to the
        // parent's test and its folders.
        if (children[i] == 0) ::_exit(run(i == 0));
        ASSERT_GT(children[i], 0);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "members lost or saves failed";
    }
    // 300 is even, so the last theme saved is "Dark".
    EXPECT_EQ(baca_config_tema("none"), "Dark");
    EXPECT_EQ(baca_config_telegram().chat_id, std::to_string(kSaves));
}

TEST_F(UserSettings, ATokenWhoseKeyIsLostOrDamagedReadsAsNotConfiguredAndSaysSoOnce) {
    const auto key = env.root() / "config" / "pellum" / "secret.key";
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"key file deleted", [&] { std::filesystem::remove(key); }},
        {"key file of the wrong size", [&] { test::write_file(key, "short"); }},
    };
    for (const auto& [name, damage] : cases) {
        SCOPED_TRACE(name);
        log.clear();
        ASSERT_TRUE(simpan_config_telegram("123:abc", "42"));
        // Proves that the token was readable before the damage, so the empty reads below are
        // caused by the key.
        ASSERT_EQ(baca_config_telegram().token, "123:abc");
        damage();

        // Several reads meet the same unreadable token, but just one warning may come of them. The
        // chat id stays readable, yet configured() is false without a token.
        for (int i = 0; i < 3; ++i) {
            const TelegramSettings read = baca_config_telegram();
            EXPECT_EQ(read.token, "");
            EXPECT_EQ(read.chat_id, "42");
            EXPECT_FALSE(read.configured());
        }
        const auto warnings = logged_lines("WARN");
        ASSERT_EQ(warnings.size(), 1u) << "said once";
        EXPECT_NE(warnings[0].find(kTokenUnreadableLine), std::string::npos) << warnings[0];

        // Saving again must recover by itself, whether the key file is missing or has the wrong
        // size.
        ASSERT_TRUE(simpan_config_telegram("123:new", "42")) << "a new key is made for the new token";
        EXPECT_EQ(baca_config_telegram().token, "123:new");
    }
}

TEST_F(UserSettings, AFailedWriteKeepsTheOldFileWhole) {
    // The padding is kept by a save, so the new content is also above 8000 bytes and runs into the
    // 4096-byte limit partway through the write.
    const std::string old = R"({"theme": "Dark", "padding": ")" + std::string(8000, 'x') + R"("})";
    write(old);
    // A file-size limit below the file's size makes every write of it fail, as a full disk would.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Just the soft limit is lowered; an unprivileged process can raise it again up to the
    // unchanged hard limit. As SIGXFSZ is ignored, a write past the limit returns an error and
    // does not end the process.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked after the limit is restored, so that the test's own output is
    // not written under it.
    const bool written = simpan_config_tema("Light");
    ::setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(written);
    EXPECT_EQ(bytes(), old);
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(WithFakeProtection, FormerDataFolderIsCopiedOnceAndNeverChanged) {
    // The former folder lies beside the current data folder, which has no settings file yet.
    const auto former = env.settings().APP_DATA_DIR.parent_path() / "Pellum by Dravo_Data";
    std::filesystem::create_directories(former);
    const std::string old = R"({"theme": "Light", "telegram_token": "123:old", "telegram_chat_id": "9"})";
    test::write_file(former / "user_settings.json", old);

    // This first read makes the copy. Reading the token next protects it in the copy alone, so the
    // former file keeps its plain token and its exact bytes.
    EXPECT_EQ(baca_config_tema(), "Light");
    ASSERT_TRUE(std::filesystem::exists(file()));
    EXPECT_EQ(baca_config_telegram().token, "123:old");
    EXPECT_EQ(test::read_file(former / "user_settings.json"), old);
    EXPECT_EQ(bytes().find("123:old"), std::string::npos);

    test::write_file(former / "user_settings.json", R"({"theme": "Dark"})");
    EXPECT_EQ(baca_config_tema(), "Light") << "the former file is read only while ours is missing";
}

TEST_F(WithFakeProtection, ConcurrentWritersLoseNoMember) {
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([i] {
            // Odd threads save the theme and even ones the Telegram values, four of each with 20
            // saves, 160 in all. A save built on a stale read could drop the other kind's member.
            // All Telegram saves write the same token, so the expected value does not depend on
            // the order of the threads.
            for (int k = 0; k < 20; ++k) {
                if (i % 2) simpan_config_tema(k % 2 ? "Dark" : "Light");
                else simpan_config_telegram("123:abc", "42");
            }
        });
    }
    for (auto& t : threads) t.join();
    const auto data = nlohmann::ordered_json::parse(bytes());
    EXPECT_TRUE(data.contains("theme"));
    EXPECT_EQ(baca_config_telegram().token, "123:abc");
}

}  // namespace
}  // namespace pellum::settings
