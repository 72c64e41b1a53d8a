#include "telegram/telegram.h"

#include <thread>

#include "settings/user_settings.h"
#include "telegram/telegram_api.h"

namespace pellum::telegram {
namespace {

constexpr std::string_view kHeader = "🤖 *PELLUM OPS*\n\n";
constexpr net::Timeout kSendTimeout{10};

}  // namespace

void kirim_telegram(std::string_view pesan) {
    try {
        const settings::TelegramSettings s = settings::baca_config_telegram();
        if (!s.configured()) return;
        // Best effort: the answer is never looked at and a failure is never told.
        std::thread([token = s.token, chat_id = s.chat_id, text = std::string(kHeader) + std::string(pesan)] {
            try {
                (void)send_message(token, chat_id, text, kSendTimeout);
            } catch (...) {
            }
        }).detach();
    } catch (...) {
    }
}

}  // namespace pellum::telegram
