#pragma once
// A failed Telegram request explained to the user, without the bot token.

#include <exception>
#include <string>

namespace pellum::shell {

// The network explanation for `failure` on the Bot API's host, every copy of
// `token` (plain or percent-encoded) masked, also where the explanation cuts
// the failure text short.
std::string telegram_failure_text(const std::exception& failure, const std::string& token);

}  // namespace pellum::shell
