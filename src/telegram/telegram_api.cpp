#include "telegram/telegram_api.h"

#include "config/settings.h"
#include "http/url.h"

namespace pellum::telegram {
namespace {

constexpr std::string_view kTokenMask = "[TOKEN]";

void replace_all(std::string& text, std::string_view what) {
    if (what.empty()) return;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + kTokenMask.size()))
        text.replace(at, what.size(), kTokenMask);
}

}  // namespace

std::string bot_method_url(std::string_view token, std::string_view method) {
    std::string url = config::settings().TELEGRAM_API_BASE;
    url += "/bot";
    url += token;
    url += '/';
    url += method;
    return url;
}

http::Request send_message_request(std::string_view token, std::string_view chat_id, std::string_view text,
                                   std::chrono::milliseconds timeout) {
    nlohmann::ordered_json body;
    body["chat_id"] = std::string(chat_id);
    body["text"] = std::string(text);
    body["parse_mode"] = "Markdown";
    http::Request r = http::Request::post_json(bot_method_url(token, "sendMessage"), body);
    r.connect_timeout = timeout;
    r.total_timeout = timeout;
    return r;
}

http::Request bot_get_request(std::string url, std::chrono::milliseconds timeout) {
    http::Request r = http::Request::get(std::move(url));
    r.connect_timeout = timeout;
    r.total_timeout = timeout;
    return r;
}

std::string mask_token(std::string text, std::string_view token) {
    replace_all(text, token);
    const std::string encoded = http::percent_encode(token);
    if (encoded != token) replace_all(text, encoded);
    return text;
}

}  // namespace pellum::telegram
