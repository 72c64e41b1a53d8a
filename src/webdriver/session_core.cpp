/*
 * Carries commands over the channel and turns each reply into a JSON value or an exception.
 * SessionCore::command() adds the session's prefix and chooses the body, then relies on
 * send_command(), which can also be called without a session.
 */
#include "webdriver/session_core.h"

#include "webdriver/errors.h"

namespace pellum::webdriver::detail {

nlohmann::json send_command(HttpChannel& channel, std::string_view method, std::string_view path,
                            const std::string& body, std::chrono::milliseconds limit) {
    const auto reply = channel.send(method, path, body, limit);
    // The false turns parse exceptions off; text that is not JSON gives a discarded value instead,
    // tested next.
    auto parsed = nlohmann::json::parse(reply.body, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        if (reply.status == 200) throw WebDriverError("unknown error", "the driver's answer is not JSON");
        // With no JSON object to read, the HTTP status is all that is left to describe the
        // failure.
        throw_error_reply(nullptr, reply.status);
    }
    // A reply without "value" counts as null.
    auto value = parsed.contains("value") ? std::move(parsed["value"]) : nlohmann::json();
    if (reply.status != 200 || (value.is_object() && value.contains("error"))) throw_error_reply(value, reply.status);
    return value;
}

nlohmann::json SessionCore::command(std::string_view method, std::string_view suffix, const nlohmann::json& body) {
    if (quit.load()) throw InvalidSessionError("invalid session id", "the session has been quit");
    std::string path;
    path.reserve(prefix.size() + suffix.size());
    path.append(prefix).append(suffix);
    // The protocol expects a JSON object with every POST, so one without parameters sends "{}";
    // other verbs send no body.
    const std::string text = !body.is_null() ? body.dump() : method == "POST" ? std::string("{}") : std::string();
    return send_command(channel, method, path, text);
}

std::string path_segment(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    // Taking bytes as unsigned keeps c >> 4 within 0 to 15 above 0x7F as well: "a/é" in UTF-8
    // becomes "a%2F%C3%A9".
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '_' || c == '.' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace pellum::webdriver::detail
