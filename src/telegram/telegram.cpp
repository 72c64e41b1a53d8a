#include "telegram/telegram.h"

#include <thread>

#include "http/client.h"
#include "services/user_settings.h"
#include "telegram/telegram_api.h"

namespace pellum::telegram {
namespace {

constexpr std::string_view kHeader = "🤖 *PELLUM OPS*\n\n";
constexpr std::chrono::seconds kSendTimeout{10};

}  // namespace

void kirim_telegram(std::string_view pesan) {
    try {
        const services::TelegramSettings s = services::baca_config_telegram();
        if (!s.configured()) return;
        http::Request request = send_message_request(s.token, s.chat_id, std::string(kHeader) + std::string(pesan), kSendTimeout);
        // Best effort: the answer is never looked at and a failure is never told.
        std::thread([request = std::move(request)] {
            try {
                (void)http::send(request);
            } catch (...) {
            }
        }).detach();
    } catch (...) {
    }
}

}  // namespace pellum::telegram
