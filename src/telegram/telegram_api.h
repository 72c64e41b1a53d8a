#pragma once
// Addresses and messages of the Telegram Bot API. The bot token is part of every
// address, so an address is as secret as the token.

#include <chrono>
#include <string>
#include <string_view>

#include "http/request.h"

namespace pellum::telegram {

// TELEGRAM_API_BASE + "/bot" + token + "/" + method.
std::string bot_method_url(std::string_view token, std::string_view method);

// POST sendMessage with the body {chat_id, text, parse_mode "Markdown"} in this order.
http::Request send_message_request(std::string_view token, std::string_view chat_id, std::string_view text,
                                   std::chrono::milliseconds timeout);

// A GET with both time-outs at `timeout`.
http::Request bot_get_request(std::string url, std::chrono::milliseconds timeout);

// `text` with every copy of the token, plain or percent-encoded, replaced by a mask.
std::string mask_token(std::string text, std::string_view token);

}  // namespace pellum::telegram
