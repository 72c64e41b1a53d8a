/*
 * Turns a message into a command in two steps: normalise the text, then match it whole against the
 * known words.
 */
#include "telegram/telegram_command.h"

#include <cctype>

#include "services/white_space.h"

namespace pellum::telegram {

std::string command_text(std::string_view message_text) {
    std::string command(services::trim_white_space(message_text));
    // The cast to unsigned char matters: tolower is undefined for negative values, which UTF-8
    // bytes can be.
    for (char& c : command) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return command;
}

RemoteCommand remote_command(std::string_view command) {
    if (command == "/stop" || command == "/shutdown" || command == "/matikan") return RemoteCommand::stop;
    if (command == "/status" || command == "/progress" || command == "/cek") return RemoteCommand::status;
    return RemoteCommand::none;
}

}  // namespace pellum::telegram
