#pragma once
// The remote commands the configured Telegram chat may send.

#include <string>
#include <string_view>

namespace pellum::telegram {

enum class RemoteCommand { stop, status, none };

// The message text as a command: lower-cased and trimmed.
std::string command_text(std::string_view message_text);
// What an exact command asks for; anything else (a bot name after it, no slash) is none.
RemoteCommand remote_command(std::string_view command);

}  // namespace pellum::telegram
