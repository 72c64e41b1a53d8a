#pragma once
// Addresses and calls of the Telegram Bot API. The bot token is part of every
// address, so an address is as secret as the token. Every call goes through the
// program's transport: its proxies, trusted roots and user agent.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "net/compat_response.h"
#include "net/timeout.h"

namespace pellum::telegram {

// TELEGRAM_API_BASE + "/bot" + token + "/" + method.
std::string bot_method_url(std::string_view token, std::string_view method);

// {chat_id, text, parse_mode "Markdown"} in this order, the text fitted (fit_message).
nlohmann::ordered_json send_message_body(std::string_view chat_id, std::string_view text);

// POST sendMessage; any answered status is returned, a failure is thrown.
net::CompatResponse send_message(std::string_view token, std::string_view chat_id, std::string_view text,
                                 net::Timeout timeout);

// A GET of the address; any answered status is returned, a failure is thrown.
net::CompatResponse bot_get(const std::string& url, net::Timeout timeout);

// `text` with every copy of the token, plain or percent-encoded, replaced by a mask.
std::string mask_token(std::string text, std::string_view token);

}  // namespace pellum::telegram
