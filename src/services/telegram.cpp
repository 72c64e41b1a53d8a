#include "services/telegram.h"

#include <thread>

#include "http/client.h"
#include "services/telegram_api.h"
#include "services/user_settings.h"

namespace pellum::services {
namespace {

constexpr std::string_view kHeader = "🤖 *PELLUM OPS*\n\n";
constexpr std::chrono::seconds kSendTimeout{10};

}  // namespace

void kirim_telegram(std::string_view pesan) {
    try {
        const TelegramSettings s = baca_config_telegram();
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

}  // namespace pellum::services
