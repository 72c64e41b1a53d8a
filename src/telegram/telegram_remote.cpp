/*
 * Listens to the configured chat by long polling and obeys its commands. start() launches a
 * detached thread that first prepares (webhook removed, backlog set aside) and then cycles: fetch
 * updates, handle each one, pause. The update id carried from one cycle to the next tells Telegram
 * what has been dealt with. Two shared flags link the thread to its owner: one asks it to go on,
 * the other reports that it is running.
 */
#include "telegram/telegram_remote.h"

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "config/progress_text.h"
#include "http/url.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/processes.h"
#include "platform/seam.h"
#include "services/log.h"
#include "services/sleep_control.h"
#include "services/white_space.h"
#include "settings/user_settings.h"
#include "telegram/markdown.h"
#include "telegram/telegram_api.h"
#include "telegram/telegram_command.h"
#include "text/outside_text.h"

namespace pellum::telegram {
namespace {

using namespace std::chrono_literals;
using json = nlohmann::json;

constexpr net::Timeout kShortTimeout{5};
constexpr net::Timeout kPollTimeout{25};  // five seconds more than the server holds a poll
// start waits this long for the listener's preparation; what does not fit runs on its thread
constexpr auto kStartWait = 5s;
constexpr const char* kPollHoldSeconds = "20";
constexpr std::string_view kStopReply = "🚨 *PERINTAH DITERIMA*\nMematikan Pellum by Dravo secara paksa...";
constexpr std::string_view kStatusReply = "🤖 *LAPORAN PELLUM OPS*\n\nStatus: ";

// A chat id arrives as a JSON number or string; both become plain text, so -1001 and "-1001"
// compare equal to the setting.
std::string id_text(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    return v.dump();
}

// Ignores case: "Timeout was reached" matches, "timed out" does not.
bool mentions_timeout(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text.find("timeout") != std::string::npos;
}

// Shares the active flag instead of pointing at its owner, since the detached thread may outlive
// that object. After construction its state is used from the listening thread alone, so the plain
// members need no lock.
class Listener {
public:
    Listener(std::shared_ptr<std::atomic<bool>> active, std::string token, std::string chat_id)
        : active_(std::move(active)),
          token_(std::move(token)),
          chat_id_(services::trim_white_space(chat_id)),
          poll_url_(bot_method_url(token_, "getUpdates")) {}

    // The webhook request, whose failure is ignored, and setting aside what waited
    // while no listener ran.
    void prepare() {
        // Telegram refuses getUpdates while a webhook is set, so this comes before the first poll.
        try {
            (void)bot_get(bot_method_url(token_, "deleteWebhook"), kShortTimeout);
        } catch (const std::exception&) {
        }
        skip_backlog();
    }

    void run() {
        // The flag is read between cycles, so a poll in progress is finished first and its
        // commands are still obeyed.
        while (active_->load()) {
            if (cycle() == Outcome::stopped) return;
            platform::pause_seconds(1);
        }
    }

private:
    enum class Outcome { go_on, stopped };

    void log(const std::string& text, const char* level) { services::catat_log(mask_token(text, token_), level); }
    // Masked before it is cut, so that no piece of the token is left behind.
    std::string shown(std::string_view outside) const {
        return text::outside_text(mask_token(std::string(outside), token_));
    }

    // offset=-1 answers only the newest update; polling from the one after it
    // confirms it and everything before. Should that fail, messages older than
    // the start are left alone instead.
    void skip_backlog() {
        // Taken before the request, so the age check has a start time even when the request fails.
        started_at_ = std::chrono::system_clock::now();
        try {
            const net::CompatResponse r =
                bot_get(http::with_query(poll_url_, {{"offset", "-1"}, {"timeout", "0"}}), kShortTimeout);
            if (r.status_code != 200) return;
            const json body = r.json();
            const json& updates = body.at("result");
            // If the newest waiting update is 57, the first poll asks for offset 58. An empty list
            // leaves the id at 0.
            if (!updates.empty()) last_update_id_ = updates.back().at("update_id").get<long long>();
            // Also set when nothing was waiting; an error status or a malformed answer leaves it
            // false, and handle() then judges messages by their date.
            backlog_skipped_ = true;
        } catch (const std::exception&) {
        }
    }

    Outcome cycle() {
        try {
            // The offset is one past the last handled update, which confirms that one and all
            // before it.
            const net::CompatResponse r = bot_get(
                http::with_query(poll_url_, {{"offset", std::to_string(last_update_id_ + 1)}, {"timeout", kPollHoldSeconds}}),
                kPollTimeout);
            if (r.status_code == 200) {
                const json body = r.json();
                if (body.contains("result")) {
                    for (const json& update : body.at("result")) {
                        if (handle(update) == Outcome::stopped) return Outcome::stopped;
                    }
                }
            } else {
                log("Telegram Listener API Error: " + std::to_string(r.status_code) + " - " + shown(r.text()), "ERR");
                // Added to the one second in run(), so that a lasting error does not flood the
                // server or the log.
                platform::pause_seconds(5);
            }
        } catch (const std::exception& e) {
            // A timeout goes unlogged but still waits. Exceptions thrown while parsing or handling
            // an update land here too.
            if (!mentions_timeout(e.what())) log("Error Koneksi Telegram Listener: " + shown(e.what()), "ERR");
            platform::pause_seconds(5);
        }
        return Outcome::go_on;
    }

    Outcome handle(const json& update) {
        // Recorded before anything else can throw: a malformed update 42 is then skipped, and the
        // next poll starts at 43 with the rest of the batch.
        last_update_id_ = update.at("update_id").get<long long>();
        if (!update.contains("message") || !update["message"].is_object() || !update["message"].contains("text"))
            return Outcome::go_on;
        const json& message = update["message"];
        const std::string sender(services::trim_white_space(id_text(message.at("chat").at("id"))));
        const std::string command = command_text(message.at("text").get<std::string>());

        // This comparison decides who may command the program. A foreign chat is logged but gets
        // no answer.
        if (sender != chat_id_) {
            log("Akses ditolak dari ID asing: " + shown(sender) + ". Pesan: " + shown(command), "WARN");
            return Outcome::go_on;
        }
        // Needed only when the backlog could not be set aside at the start.
        if (!backlog_skipped_ && sent_before_start(message)) {
            log("Perintah lama diabaikan: " + shown(command), "REMOTE");
            return Outcome::go_on;
        }
        log("Perintah masuk: " + shown(command), "REMOTE");
        switch (remote_command(command)) {
            case RemoteCommand::stop: stop(); return Outcome::stopped;
            // Only the progress text is escaped; the asterisks in the heading are meant as bold.
            case RemoteCommand::status: reply(std::string(kStatusReply) + escape_markdown(config::progress_text())); break;
            case RemoteCommand::none: break;
        }
        return Outcome::go_on;
    }

    bool sent_before_start(const json& message) const {
        if (!message.contains("date") || !message["date"].is_number()) return false;
        const auto sent = std::chrono::system_clock::time_point(std::chrono::seconds(message["date"].get<long long>()));
        // Telegram dates are whole seconds. With a start at 12:00:05.7, a message stamped 12:00:05
        // may be newer, so the start is cut to 12:00:05 and the message is obeyed. One without a
        // numeric date counts as new.
        return sent < std::chrono::floor<std::chrono::seconds>(started_at_);
    }

    // A failed answer is logged and swallowed, so stop() carries on with the shutdown.
    void reply(const std::string& text) {
        try {
            (void)send_message(token_, chat_id_, text, kShortTimeout);
        } catch (const std::exception& e) {
            log("Gagal membalas pesan: " + shown(e.what()), "ERR");
        }
    }

    // The answer and the confirmation need the process alive, so they precede the exit. Without
    // the confirmation, the stop command would wait on the server for the next start, since no
    // further poll follows.
    void stop() {
        reply(std::string(kStopReply));
        // Confirms every update up to this command, so that no later listener obeys it again.
        try {
            (void)bot_get(poll_url_ + "?offset=" + std::to_string(last_update_id_ + 1), kShortTimeout);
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
    // Must stay declared above poll_url_, whose initialiser reads it.
    const std::string token_;
    const std::string chat_id_;
    const std::string poll_url_;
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
    // Set even when Telegram is not configured; listening() then stays false.
    active_->store(true);
    const settings::TelegramSettings s = settings::baca_config_telegram();
    if (!s.configured()) {
        services::catat_log("Remote Telegram NONAKTIF (Token belum diset).", "SYS");
        return;
    }
    try {
        auto listener = std::make_shared<Listener>(active_, s.token, s.chat_id);
        auto prepared = std::make_shared<std::promise<void>>();
        // A promise's future does not block when destroyed, so start() can leave while preparation
        // is still running.
        std::future<void> ready = prepared->get_future();
        // Set before the thread exists, so its final false cannot be overwritten by a late true.
        listening_->store(true);
        std::thread([listener, prepared, token = s.token, listening = listening_] {
            try {
                listener->prepare();
                prepared->set_value();
                listener->run();
            } catch (const std::exception& e) {
                // An exception leaving the thread function would terminate the whole program.
                services::catat_log(mask_token(std::string("Telegram Listener berhenti: ") + e.what(), token), "ERR");
            } catch (...) {
                services::catat_log("Telegram Listener berhenti.", "ERR");
            }
            // Reached after a normal return and after either catch.
            listening->store(false);
        }).detach();
        (void)ready.wait_for(kStartWait);
        services::catat_log("Remote Telegram AKTIF. Menunggu perintah...", "SYS");
    } catch (const std::exception& e) {
        // Creating the thread can throw; no thread would then clear the flag.
        listening_->store(false);
        services::catat_log(mask_token(std::string("Remote Telegram gagal dimulai: ") + e.what(), s.token), "ERR");
    }
}

}  // namespace pellum::telegram
