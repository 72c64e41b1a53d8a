#include "telegram/telegram_api.h"

#include "config/settings.h"
#include "http/url.h"
#include "net/resilient_request.h"
#include "telegram/message_fit.h"

namespace pellum::telegram {
namespace {

constexpr std::string_view kTokenMask = "[TOKEN]";

void replace_all(std::string& text, std::string_view what) {
    // An empty search text matches at every position, so the loop below would never end.
    if (what.empty()) return;
    // The search resumes behind the inserted mask, so the mask itself is never scanned.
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

nlohmann::ordered_json send_message_body(std::string_view chat_id, std::string_view text) {
    nlohmann::ordered_json body;
    body["chat_id"] = std::string(chat_id);
    body["text"] = fit_message(text);
    body["parse_mode"] = "Markdown";
    return body;
}

net::CompatResponse send_message(std::string_view token, std::string_view chat_id, std::string_view text,
                                 net::Timeout timeout) {
    return net::resilient_request("POST", bot_method_url(token, "sendMessage"), {}, send_message_body(chat_id, text),
                                  timeout);
}

net::CompatResponse bot_get(const std::string& url, net::Timeout timeout) {
    return net::resilient_request("GET", url, {}, std::nullopt, timeout);
}

std::string mask_token(std::string text, std::string_view token) {
    replace_all(text, token);
    const std::string encoded = http::percent_encode(token);
    // When encoding changes nothing, the first pass has already found every copy.
    if (encoded != token) replace_all(text, encoded);
    return text;
}

}  // namespace pellum::telegram
