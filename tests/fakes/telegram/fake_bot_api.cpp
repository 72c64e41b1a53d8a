#include "fake_bot_api.h"

#include <algorithm>

#include <httplib.h>

namespace pellum::test {
namespace {

using json = nlohmann::json;

// A missing parameter and one that std::stoll rejects, being no number or out of range, both give
// none, so callers need a single fallback.
std::optional<std::int64_t> integer_param(const httplib::Request& req, const char* name) {
    if (!req.has_param(name)) return std::nullopt;
    try {
        return std::stoll(req.get_param_value(name));
    } catch (...) {
        return std::nullopt;
    }
}

json error_body(int code, const std::string& description) {
    return {{"ok", false}, {"error_code", code}, {"description", description}};
}

// Where legacy Markdown finds an entity without its end; none when the text parses.
std::optional<std::size_t> unclosed_entity(const std::string& text) {
    constexpr std::string_view marks = "_*`[";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A backslash takes the mark behind it out of play. Before any other character it is plain
        // text and the loop moves on.
        if (c == '\\' && i + 1 < text.size() && marks.find(text[i + 1]) != std::string_view::npos) {
            ++i;
            continue;
        }
        std::size_t end = std::string::npos;
        if (c == '*' || c == '_') {
            // In "a *b" the star at index 1 finds no partner, so the function returns 1.
            end = text.find(c, i + 1);
        } else if (c == '`' && text.compare(i, 3, "```") == 0) {
            // Tested before the single backtick, which would otherwise take the first two marks
            // for an empty entity. The end is moved to the last of the three closing marks.
            end = text.find("```", i + 3);
            if (end != std::string::npos) end += 2;
        } else if (c == '`') {
            end = text.find('`', i + 1);
        } else if (c == '[') {
            // A bracket must be followed by both "](" and ")". In "[a](b)" these are found at 2
            // and 5; a lone "[" is reported as unclosed.
            const auto label_end = text.find("](", i + 1);
            if (label_end != std::string::npos) end = text.find(')', label_end + 2);
        } else {
            continue;
        }
        if (end == std::string::npos) return i;
        // Jumps to the closing mark, and the loop's increment steps over it. Other marks inside an
        // entity are therefore not examined.
        i = end;
    }
    return std::nullopt;
}

// The Bot API counts a text in UTF-16 code units; marks are counted too, which is
// stricter than the API (it counts after parsing them).
std::size_t utf16_units(const std::string& text) {
    std::size_t units = 0;
    for (const unsigned char c : text) units += (c & 0xC0) == 0x80 ? 0 : c >= 0xF0 ? 2 : 1;
    return units;
}

constexpr std::size_t kMaxTextUnits = 4096;

}  // namespace

FakeBotApi::FakeBotApi(std::string token, int port) : token_(std::move(token)), server_(std::make_unique<httplib::Server>()) {
    server_->set_keep_alive_max_count(1000);
    // Idle kept-alive connections hold the server's stop for this long.
    server_->set_keep_alive_timeout(1);
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        const std::string path_token = req.matches[1];
        const std::string method = req.matches[2];
        std::unique_lock lock(mutex_);
        const std::size_t index = requests_.size();
        requests_.push_back({req.method, method, path_token, req.target, req.body});
        changed_.notify_all();
        if (never_answer_) {
            changed_.wait(lock, [this] { return stopping_ || !never_answer_; });
            if (stopping_) return;
        }
        json answer;
        int status = 200;
        if (path_token != token_) {
            status = 401;
            answer = error_body(401, "Unauthorized");
        } else if (method == "getUpdates") {
            if (poll_failure_) {
                requests_[index].status = poll_failure_->first;
                changed_.notify_all();
                res.status = poll_failure_->first;
                res.set_content(poll_failure_->second, "text/plain");
                return;
            }
            const auto timeout = integer_param(req, "timeout").value_or(0);
            const auto hold = std::min<std::chrono::milliseconds>(std::chrono::seconds(std::max<std::int64_t>(timeout, 0)), max_hold_);
            answer = {{"ok", true}, {"result", get_updates(integer_param(req, "offset"), hold, lock)}};
        } else if (method == "sendMessage") {
            const json body = json::parse(req.body, nullptr, false);
            const auto unclosed = body.is_object() && body.value("parse_mode", "") == "Markdown" && body["text"].is_string()
                                      ? unclosed_entity(body["text"].get<std::string>())
                                      : std::nullopt;
            if (body.is_discarded() || !body.contains("chat_id") || !body.contains("text")) {
                status = 400;
                answer = error_body(400, "Bad Request: message text is empty");
            } else if (body["text"].is_string() && utf16_units(body["text"].get<std::string>()) > kMaxTextUnits) {
                status = 400;
                answer = error_body(400, "Bad Request: message is too long");
            } else if (unclosed) {
                status = 400;
                answer = error_body(400, "Bad Request: can't parse entities: Can't find end of the entity starting at "
                                         "byte offset " + std::to_string(*unclosed));
            } else {
                answer = {{"ok", true},
                          {"result", {{"message_id", next_message_id_++}, {"chat", {{"id", body["chat_id"]}}}, {"text", body["text"]}}}};
            }
        } else if (method == "deleteWebhook") {
            answer = {{"ok", true}, {"result", true}, {"description", "Webhook is already deleted"}};
        } else {
            status = 404;
            answer = error_body(404, "Not Found");
        }
        requests_[index].status = status;
        changed_.notify_all();
        res.status = status;
        res.set_content(answer.dump(), "application/json");
    };
    server_->Get(R"(/bot([^/]*)/(\w+))", handler);
    server_->Post(R"(/bot([^/]*)/(\w+))", handler);
    if (port == 0) {
        port_ = server_->bind_to_any_port("127.0.0.1");
    } else if (server_->bind_to_port("127.0.0.1", port)) {
        port_ = port;
    } else {
        throw std::runtime_error("port " + std::to_string(port) + " is taken");
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // A server stopped before it runs would never stop.
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeBotApi::~FakeBotApi() {
    {
        std::lock_guard lock(mutex_);
        // Changed under the lock, so a handler cannot miss it between testing its condition and
        // going to sleep.
        stopping_ = true;
    }
    changed_.notify_all();
    // Comes after the wake-up: the server's thread ends only when its handlers have returned, and
    // a handler held by never_answer_ needs the flag for that.
    server_->stop();
    thread_.join();
}

// Telegram's rules: a positive offset forgets every update below it; a negative
// one keeps only that many of the newest. An empty answer waits for news.
json FakeBotApi::get_updates(std::optional<std::int64_t> offset, std::chrono::milliseconds hold,
                             std::unique_lock<std::mutex>& lock) {
    // With updates 5, 6 and 7 pending, offset 6 leaves 6 and 7, and offset -1 leaves only 7.
    // Without an offset, or with 0, nothing is dropped.
    const auto forget = [&] {
        if (!offset) return;
        if (*offset > 0) {
            std::erase_if(pending_, [&](const json& u) { return u["update_id"].get<std::int64_t>() < *offset; });
        } else if (*offset < 0 && pending_.size() > static_cast<size_t>(-*offset)) {
            pending_.erase(pending_.begin(), pending_.end() - static_cast<std::ptrdiff_t>(-*offset));
        }
    };
    forget();
    if (pending_.empty() && hold.count() > 0) {
        // The wait gives up the caller's lock, without which push_update() could not add the
        // update being waited for.
        changed_.wait_for(lock, hold, [this] { return !pending_.empty() || stopping_; });
        // Applied again because updates that arrived during the wait may lie below a positive
        // offset or exceed the number a negative one keeps.
        forget();
    }
    // Updates stay pending after delivery, so a poll that repeats the same offset gets them again
    // until a later offset passes them.
    return json(pending_);
}

std::string FakeBotApi::base_url() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::int64_t FakeBotApi::push_text_message(std::int64_t chat_id, const std::string& text, std::chrono::seconds age) {
    // The message is dated back by age: with 60 seconds it looks as if it had been sent a minute
    // ago, and with 0 it is new.
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    return push_update({{"message",
                         {{"message_id", 1},
                          {"from", {{"id", chat_id}, {"is_bot", false}, {"first_name", "Staf"}}},
                          {"chat", {{"id", chat_id}, {"type", "private"}}},
                          {"date", (now - age).count()},
                          {"text", text}}}});
}

std::int64_t FakeBotApi::push_update(json update) {
    std::lock_guard lock(mutex_);
    // The id is assigned here and overwrites one in the given update, so ids rise in the order of
    // pushing.
    const std::int64_t id = next_update_id_++;
    update["update_id"] = id;
    pending_.push_back(std::move(update));
    changed_.notify_all();
    return id;
}

void FakeBotApi::set_max_hold(std::chrono::milliseconds hold) {
    // A poll that is already waiting keeps the limit it began with.
    std::lock_guard lock(mutex_);
    max_hold_ = hold;
}

void FakeBotApi::fail_polls(int status, std::string body) {
    // A poll already held in get_updates() has passed this check and still ends normally; the
    // failure applies to those that reach the check later.
    std::lock_guard lock(mutex_);
    poll_failure_ = std::make_pair(status, std::move(body));
}

void FakeBotApi::clear_poll_failure() {
    std::lock_guard lock(mutex_);
    poll_failure_.reset();
}

void FakeBotApi::never_answer(bool on) {
    {
        std::lock_guard lock(mutex_);
        never_answer_ = on;
    }
    // Wakes the held requests when the switch is turned off, so that they get their answers now.
    changed_.notify_all();
}

std::vector<FakeBotApi::Recorded> FakeBotApi::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<FakeBotApi::Recorded> FakeBotApi::requests_of(const std::string& bot_method) const {
    std::vector<Recorded> out;
    for (auto& r : requests()) {
        if (r.bot_method == bot_method) out.push_back(r);
    }
    return out;
}

std::vector<std::string> FakeBotApi::delivered_texts() const {
    std::vector<std::string> texts;
    // Messages refused with 400 or 401 are left out, so this lists what a chat would have
    // received.
    for (const auto& r : requests_of("sendMessage"))
        if (r.status == 200) texts.push_back(json::parse(r.body)["text"].get<std::string>());
    return texts;
}

bool FakeBotApi::wait_until(const std::function<bool(const std::vector<Recorded>&)>& done,
                            std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    // The condition runs with the mutex held and is given the log directly. It must not call
    // methods that lock, such as requests().
    return changed_.wait_for(lock, limit, [&] { return done(requests_); });
}

bool FakeBotApi::wait_for_messages(std::size_t count, std::chrono::milliseconds limit) const {
    return wait_until(
        [count](const std::vector<Recorded>& requests) {
            // Counts every sendMessage request, also a refused or unanswered one, unlike
            // delivered_texts().
            return static_cast<std::size_t>(std::count_if(requests.begin(), requests.end(), [](const Recorded& r) {
                       return r.bot_method == "sendMessage";
                   })) >= count;
        },
        limit);
}

}  // namespace pellum::test
