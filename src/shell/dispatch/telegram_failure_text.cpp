#include "shell/dispatch/telegram_failure_text.h"

#include "config/settings.h"
#include "http/url.h"
#include "net/network_error_text.h"
#include "telegram/telegram_api.h"

namespace pellum::shell {

std::string telegram_failure_text(const std::exception& failure, const std::string& token) {
    const auto host = http::host_of(config::settings().TELEGRAM_API_BASE);
    // Masked before the explanation shortens the text: a token cut in two would
    // no longer match the mask.
    const auto masked = telegram::mask_token(failure.what(), token);
    return telegram::mask_token(net::format_network_error_text(masked, host), token);
}

}  // namespace pellum::shell
