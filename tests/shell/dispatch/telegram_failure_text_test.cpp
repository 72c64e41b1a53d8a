// A failed Telegram request never shows the bot token, whole or in part.

#include "shell/dispatch/telegram_failure_text.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "http/url.h"
#include "test_settings.h"

namespace pellum::shell {
namespace {

// Builds failure texts the way a failed request would, with the bot token inside the address, and
// checks that the explanation made from them keeps the host but no part of the token. The token is
// given to the function next to the exception, because the function has to know what to mask. This
// one contains characters that percent-encoding changes, so its plain and encoded forms differ.
constexpr const char* kToken = "7007007:AAHrahasia+Token/Bot=ok";

class TelegramFailureText : public ::testing::Test {
protected:
    // The API base is installed first, so that the host expected in the explanation is the one in
    // the addresses below.
    TelegramFailureText() {
        auto s = settings_.settings();
        s.TELEGRAM_API_BASE = "https://bot.example:8443";
        config::install_settings(s);
    }
    test::TestSettings settings_;
};

TEST_F(TelegramFailureText, TheTokenIsMaskedPlainEncodedAndWhereTheTextIsCut) {
    const std::string token = kToken;
    const std::string address = "https://bot.example:8443/bot" + token + "/sendMessage";
    const std::string encoded = "https://bot.example:8443/bot" + http::percent_encode(token) + "/sendMessage";
    // In the third case 138 + 1 characters and the 28 of the address before the token make 167, so
    // a cut at 180 leaves 13 of the token: "7007007:AAHra". The encoded case starts two earlier
    // because ":" becomes "%3A", which leaves "7007007%3AAAHra". A search for the whole token
    // would miss both remains.
    const struct {
        const char* name;
        std::string failure;
    } cases[] = {
        {"plain address", "Connection refused for url: " + address},
        {"encoded address", "Max retries exceeded with url: " + encoded},
        // The explanation keeps the first 180 characters: the token straddles the cut.
        {"cut through the token", std::string(138, 'x') + " " + address},
        {"cut through the encoded token", std::string(136, 'y') + " " + encoded},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto text = telegram_failure_text(std::runtime_error(c.failure), token);
        // The parts before and after the colon are looked for separately, so a half-masked token
        // fails too.
        EXPECT_EQ(text.find("AAHra"), std::string::npos) << text;
        EXPECT_EQ(text.find("7007007"), std::string::npos) << text;
        EXPECT_NE(text.find("bot.example"), std::string::npos) << "names the Bot API's host: " << text;
    }
}

TEST_F(TelegramFailureText, ExplainsTheLikelyCause) {
    const auto text = telegram_failure_text(
        std::runtime_error("Failed to connect to bot.example port 8443: Couldn't connect to server"), kToken);
    EXPECT_NE(text.find("diputus/diblokir"), std::string::npos) << text;
}

}  // namespace
}  // namespace pellum::shell
