#include "services/user_settings.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <thread>

#include <nlohmann/json.hpp>

#include "doubles.h"
#include "platform/seam.h"
#include "services/base64.h"
#include "services/secret_protection.h"
#include "temp_folder.h"
#include "test_settings.h"

namespace pellum::services {
namespace {

using platform::Override;
using platform::SecretProtector;

class UserSettings : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("XDG_CONFIG_HOME", (env.root() / "config").c_str(), 1); }
    std::filesystem::path file() const { return env.settings().APP_DATA_DIR / "user_settings.json"; }
    std::string bytes() const { return test::read_file(file()); }
    void write(const std::string& content) const { test::write_file(file(), content); }
    // Nothing but the settings file itself may stay behind in the data folder.
    std::vector<std::string> leftovers() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(env.settings().APP_DATA_DIR))
            if (e.path().filename() != "user_settings.json") names.push_back(e.path().filename().string());
        return names;
    }

    test::TestSettings env;
};

class WithFakeProtection : public UserSettings {
protected:
    Override<SecretProtector> protector{std::make_shared<test::ReversingProtector>()};
    static std::string protected_form(const std::string& token) {
        return "DPAPI:" + base64_encode("rev:" + std::string(token.rbegin(), token.rend()));
    }
};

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
    ASSERT_TRUE(simpan_config_telegram("987654:SECRET-xyz", "42"));
    EXPECT_EQ(bytes().find("SECRET"), std::string::npos);
    EXPECT_EQ(baca_config_telegram().token, "987654:SECRET-xyz");
}

TEST_F(WithFakeProtection, LegacyPlainTokenMovesIntoTheProtectedForm) {
    write(R"({"theme": "Dark", "telegram_token": " 123:legacy ", "telegram_chat_id": 42})");
    const TelegramSettings first = baca_config_telegram();
    EXPECT_EQ(first.token, "123:legacy");
    EXPECT_EQ(first.chat_id, "42");
    const auto data = nlohmann::ordered_json::parse(bytes());
    EXPECT_FALSE(data.contains("telegram_token"));
    EXPECT_EQ(data["telegram_token_enc"], protected_form("123:legacy"));
    EXPECT_EQ(data["telegram_chat_id"], "42");
    EXPECT_EQ(data.begin().key(), "theme") << "members keep their places";
    const TelegramSettings second = baca_config_telegram();
    EXPECT_EQ(second.token, "123:legacy");
    EXPECT_EQ(second.chat_id, "42");
}

TEST_F(WithFakeProtection, ReadableTokenFormsAreProtectedWhenRead) {
    const std::string seal_text = base64_encode("123:sealed");
    const Digest key = _get_local_hmac_key();
    const std::string seal = "SEAL:" + lower_hex(hmac_sha256(std::string(reinterpret_cast<const char*>(key.data()), key.size()), seal_text)) + ":" + seal_text;
    const std::pair<std::string, std::string> cases[] = {{"123:plain", "123:plain"}, {seal, "123:sealed"}};
    for (const auto& [stored, token] : cases) {
        write(R"({"telegram_token_enc": ")" + stored + R"(", "telegram_chat_id": "7"})");
        EXPECT_EQ(baca_config_telegram().token, token);
        const auto data = nlohmann::ordered_json::parse(bytes());
        EXPECT_EQ(data["telegram_token_enc"], protected_form(token)) << stored;
        EXPECT_EQ(baca_config_telegram().token, token);
    }
}

TEST_F(UserSettings, AFailingProtectorLeavesTheFileByteForByte) {
    Override<SecretProtector> protector(std::make_shared<test::UnavailableProtector>());
    const std::string legacy = R"({"telegram_token":"123:legacy","telegram_chat_id":"5"})";
    write(legacy);
    const TelegramSettings read = baca_config_telegram();
    EXPECT_EQ(read.token, "123:legacy");
    EXPECT_EQ(bytes(), legacy);
    EXPECT_FALSE(simpan_config_telegram("123:new", "5"));
    EXPECT_EQ(bytes(), legacy);
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(WithFakeProtection, EmptyTokenIsStoredEmptyAndReadsAsNotConfigured) {
    write(R"({"theme": "Dark", "telegram_token": "old"})");
    ASSERT_TRUE(simpan_config_telegram("   ", "  42 "));
    const auto data = nlohmann::ordered_json::parse(bytes());
    EXPECT_EQ(data["telegram_token_enc"], "");
    EXPECT_EQ(data["telegram_chat_id"], "42");
    EXPECT_FALSE(data.contains("telegram_token"));
    const TelegramSettings read = baca_config_telegram();
    EXPECT_EQ(read.token, "");
    EXPECT_EQ(read.chat_id, "");
}

TEST_F(UserSettings, AnotherUsersTokenReadsEmptyBesideTheChatId) {
    ASSERT_TRUE(simpan_config_telegram("123:abc", "42"));
    ::setenv("XDG_CONFIG_HOME", (env.root() / "someone-else").c_str(), 1);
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
    ASSERT_TRUE(simpan_config_tema("Blue"));
    EXPECT_EQ(bytes(), R"({"theme": "Blue"})");
    EXPECT_EQ(baca_config_tema("Light"), "Light");
}

TEST_F(UserSettings, BrokenFileIsReplacedAndNonObjectStopsTheWriters) {
    write("{broken");
    ASSERT_TRUE(simpan_config_tema("Dark"));
    EXPECT_EQ(bytes(), R"({"theme": "Dark"})");

    write("[1, 2]");
    EXPECT_THROW(simpan_config_tema("Dark"), std::runtime_error);
    EXPECT_THROW(simpan_config_telegram("1:a", "2"), std::runtime_error);
    EXPECT_EQ(bytes(), "[1, 2]");
    EXPECT_TRUE(baca_config_telegram().token.empty());
}

TEST_F(UserSettings, AFailedWriteKeepsTheOldFileWhole) {
    const std::string old = R"({"theme": "Dark", "padding": ")" + std::string(8000, 'x') + R"("})";
    write(old);
    // A file-size limit below the file's size makes every write of it fail, as a full disk would.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = simpan_config_tema("Light");
    ::setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(written);
    EXPECT_EQ(bytes(), old);
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(WithFakeProtection, FormerDataFolderIsCopiedOnceAndNeverChanged) {
    const auto former = env.settings().APP_DATA_DIR.parent_path() / "Pellum by Dravo_Data";
    std::filesystem::create_directories(former);
    const std::string old = R"({"theme": "Light", "telegram_token": "123:old", "telegram_chat_id": "9"})";
    test::write_file(former / "user_settings.json", old);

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
}  // namespace pellum::services
