#include "telegram/telegram_remote.h"

#include <chrono>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "config/progress_text.h"
#include "http/client.h"
#include "http/url.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/processes.h"
#include "platform/seam.h"
#include "services/log.h"
#include "services/sleep_control.h"
#include "services/user_settings.h"
#include "services/white_space.h"
#include "telegram/telegram_api.h"
#include "telegram/telegram_command.h"

namespace pellum::telegram {
namespace {

using namespace std::chrono_literals;
using json = nlohmann::json;

constexpr auto kShortTimeout = 5s;
constexpr auto kPollTimeout = 25s;  // five seconds more than the server holds a poll
constexpr const char* kPollHoldSeconds = "20";
constexpr std::string_view kStopReply = "🚨 *PERINTAH DITERIMA*\nMematikan Pellum by Dravo secara paksa...";
constexpr std::string_view kStatusReply = "🤖 *LAPORAN PELLUM OPS*\n\nStatus: ";

std::string id_text(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    return v.dump();
}

bool mentions_timeout(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text.find("timeout") != std::string::npos;
}

class Listener {
public:
    Listener(std::shared_ptr<std::atomic<bool>> active, std::string token, std::string chat_id)
        : active_(std::move(active)),
          token_(std::move(token)),
          chat_id_(services::trim_white_space(chat_id)),
          poll_url_(bot_method_url(token_, "getUpdates")) {}

    // The webhook request and setting aside what waited while no listener ran.
    void prepare() {
        (void)client_.send(bot_get_request(bot_method_url(token_, "deleteWebhook"), kShortTimeout));
        skip_backlog();
    }

    void run() {
        while (active_->load()) {
            if (cycle() == Outcome::stopped) return;
            platform::pause_seconds(1);
        }
    }

private:
    enum class Outcome { go_on, stopped };

    void log(const std::string& text, const char* level) { services::catat_log(mask_token(text, token_), level); }

    // offset=-1 answers only the newest update; polling from the one after it
    // confirms it and everything before. Should that fail, messages older than
    // the start are left alone instead.
    void skip_backlog() {
        started_at_ = std::chrono::system_clock::now();
        try {
            const http::Result r =
                client_.send(bot_get_request(http::with_query(poll_url_, {{"offset", "-1"}, {"timeout", "0"}}), kShortTimeout));
            if (!r.ok() || r.response().status != 200) return;
            const json body = r.response().json();
            const json& updates = body.at("result");
            if (!updates.empty()) last_update_id_ = updates.back().at("update_id").get<long long>();
            backlog_skipped_ = true;
        } catch (const std::exception&) {
        }
    }

    Outcome cycle() {
        try {
            const http::Result r = client_.send(bot_get_request(
                http::with_query(poll_url_, {{"offset", std::to_string(last_update_id_ + 1)}, {"timeout", kPollHoldSeconds}}),
                kPollTimeout));
            const http::Response& response = r.response();  // throws the transport's failure
            if (response.status == 200) {
                const json body = response.json();
                if (body.contains("result")) {
                    for (const json& update : body.at("result")) {
                        if (handle(update) == Outcome::stopped) return Outcome::stopped;
                    }
                }
            } else {
                log("Telegram Listener API Error: " + std::to_string(response.status) + " - " + response.body, "ERR");
                platform::pause_seconds(5);
            }
        } catch (const std::exception& e) {
            if (!mentions_timeout(e.what())) log(std::string("Error Koneksi Telegram Listener: ") + e.what(), "ERR");
            platform::pause_seconds(5);
        }
        return Outcome::go_on;
    }

    Outcome handle(const json& update) {
        last_update_id_ = update.at("update_id").get<long long>();
        if (!update.contains("message") || !update["message"].is_object() || !update["message"].contains("text"))
            return Outcome::go_on;
        const json& message = update["message"];
        const std::string sender(services::trim_white_space(id_text(message.at("chat").at("id"))));
        const std::string command = command_text(message.at("text").get<std::string>());

        if (sender != chat_id_) {
            log("Akses ditolak dari ID asing: " + sender + ". Pesan: " + command, "WARN");
            return Outcome::go_on;
        }
        if (!backlog_skipped_ && sent_before_start(message)) {
            log("Perintah lama diabaikan: " + command, "REMOTE");
            return Outcome::go_on;
        }
        log("Perintah masuk: " + command, "REMOTE");
        switch (remote_command(command)) {
            case RemoteCommand::stop: stop(); return Outcome::stopped;
            case RemoteCommand::status: reply(std::string(kStatusReply) + config::progress_text()); break;
            case RemoteCommand::none: break;
        }
        return Outcome::go_on;
    }

    bool sent_before_start(const json& message) const {
        if (!message.contains("date") || !message["date"].is_number()) return false;
        const auto sent = std::chrono::system_clock::time_point(std::chrono::seconds(message["date"].get<long long>()));
        return sent < std::chrono::floor<std::chrono::seconds>(started_at_);
    }

    void reply(const std::string& text) {
        try {
            const http::Result r = client_.send(send_message_request(token_, chat_id_, text, kShortTimeout));
            if (!r.ok()) log("Gagal membalas pesan: " + r.error().message, "ERR");
        } catch (const std::exception& e) {
            log(std::string("Gagal membalas pesan: ") + e.what(), "ERR");
        }
    }

    void stop() {
        reply(std::string(kStopReply));
        // Confirms every update up to this command, so that no later listener obeys it again.
        try {
            (void)client_.send(bot_get_request(poll_url_ + "?offset=" + std::to_string(last_update_id_ + 1), kShortTimeout));
        } catch (...) {
        }
        services::izinkan_sleep();
        try {
            platform::use<platform::Processes>().end_all_started("chromedriver");
        } catch (...) {
        }
        platform::use<platform::Desktop>().hard_exit(0);
    }

    std::shared_ptr<std::atomic<bool>> active_;
    const std::string token_;
    const std::string chat_id_;
    const std::string poll_url_;
    http::Client client_;
    long long last_update_id_ = 0;
    bool backlog_skipped_ = false;
    std::chrono::system_clock::time_point started_at_;
};

}  // namespace

TelegramRemote::TelegramRemote(StopCallback app_callback_stop)
    : app_callback_stop_(std::move(app_callback_stop)),
      active_(std::make_shared<std::atomic<bool>>(false)),
      listening_(std::make_shared<std::atomic<bool>>(false)) {}

bool TelegramRemote::active() const { return active_->load(); }
void TelegramRemote::set_active(bool value) { active_->store(value); }
bool TelegramRemote::listening() const { return listening_->load(); }

void TelegramRemote::start() {
    active_->store(true);
    const services::TelegramSettings s = services::baca_config_telegram();
    if (!s.configured()) {
        services::catat_log("Remote Telegram NONAKTIF (Token belum diset).", "SYS");
        return;
    }
    try {
        auto listener = std::make_shared<Listener>(active_, s.token, s.chat_id);
        listener->prepare();
        services::catat_log("Remote Telegram AKTIF. Menunggu perintah...", "SYS");
        listening_->store(true);
        std::thread([listener, token = s.token, listening = listening_] {
            try {
                listener->run();
            } catch (const std::exception& e) {
                services::catat_log(mask_token(std::string("Telegram Listener berhenti: ") + e.what(), token), "ERR");
            } catch (...) {
                services::catat_log("Telegram Listener berhenti.", "ERR");
            }
            listening->store(false);
        }).detach();
    } catch (const std::exception& e) {
        listening_->store(false);
        services::catat_log(mask_token(std::string("Remote Telegram gagal dimulai: ") + e.what(), s.token), "ERR");
    }
}

}  // namespace pellum::telegram
