#pragma once
// Telegram notifications: best effort, never blocking the caller.

#include <string_view>

namespace pellum::telegram {

// Sends "🤖 *PELLUM OPS*\n\n" + pesan to the configured chat on a thread of its own.
void kirim_telegram(std::string_view pesan);

}  // namespace pellum::telegram
