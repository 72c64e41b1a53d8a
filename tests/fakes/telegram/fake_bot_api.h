#pragma once
// A Telegram Bot API of our own on a free port of 127.0.0.1. Updates are scripted
// by the test; every request is recorded as it arrives. A message in parse mode
// "Markdown" whose entities are not closed is refused with 400, as Telegram does.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace httplib {
class Server;
}

namespace pellum::test {

class FakeBotApi {
public:
    struct Recorded {
        std::string http_method;  // "GET", "POST"
        std::string bot_method;   // "getUpdates", "sendMessage", ...
        std::string token;        // as it stood in the path
        std::string target;       // path and query as sent
        std::string body;
        int status = 0;  // of the answer; 0 until it is given
    };

    // `port` 0 takes a free one.
    explicit FakeBotApi(std::string token = "123456789:AAFakeTokenForTests_xyz", int port = 0);
    ~FakeBotApi();
    FakeBotApi(const FakeBotApi&) = delete;
    FakeBotApi& operator=(const FakeBotApi&) = delete;

    std::string base_url() const;  // "http://127.0.0.1:<port>"
    const std::string& token() const { return token_; }

    // Queues a text message from `chat_id`, sent `age` ago; returns its update_id.
    std::int64_t push_text_message(std::int64_t chat_id, const std::string& text,
                                   std::chrono::seconds age = std::chrono::seconds(0));
    // Queues any update; its update_id is set here and returned.
    std::int64_t push_update(nlohmann::json update);

    // How long an empty getUpdates is held at most (the client's `timeout` bounds it too).
    void set_max_hold(std::chrono::milliseconds hold);
    // Answers every getUpdates with this status and body until cleared.
    void fail_polls(int status, std::string body);
    void clear_poll_failure();
    // While on, every request is recorded and then held until it is switched off
    // again or the fake is destroyed.
    void never_answer(bool on);

    std::vector<Recorded> requests() const;
    std::vector<Recorded> requests_of(const std::string& bot_method) const;
    // The texts of the messages the chat received (answered 200), in order.
    std::vector<std::string> delivered_texts() const;
    // Waits until `done(requests())` holds; false after `limit`.
    bool wait_until(const std::function<bool(const std::vector<Recorded>&)>& done,
                    std::chrono::milliseconds limit = std::chrono::seconds(10)) const;
    // Waits until at least `count` messages were asked to be sent; false after `limit`.
    bool wait_for_messages(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10)) const;

private:
    nlohmann::json get_updates(std::optional<std::int64_t> offset, std::chrono::milliseconds hold,
                               std::unique_lock<std::mutex>& lock);

    std::string token_;
    std::unique_ptr<httplib::Server> server_;
    int port_ = 0;
    std::thread thread_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Recorded> requests_;
    std::vector<nlohmann::json> pending_;
    std::int64_t next_update_id_ = 700000001;
    std::int64_t next_message_id_ = 1;
    std::chrono::milliseconds max_hold_{200};
    std::optional<std::pair<int, std::string>> poll_failure_;
    bool never_answer_ = false;
    bool stopping_ = false;
};

}  // namespace pellum::test
