#include "services/telegram.h"

namespace pellum::services {

// Until the Telegram settings exist, there is no chat to notify.
void kirim_telegram(std::string_view) {}

}  // namespace pellum::services
