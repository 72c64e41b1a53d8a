#pragma once
// catat_log: the program's one log function. Each call prints one line to the
// console, hands it to the stream callback and appends it to SystemLog.txt.

#include <functional>
#include <string>
#include <string_view>

namespace pellum::services {

// Receives the whole line and the upper-cased level ("INFO" when empty).
using LogStreamCallback = std::function<void(const std::string& line, const std::string& level)>;

// Safe from any thread at any time; never throws.
void catat_log(std::string_view pesan, std::string_view tipe = "INFO");

// Replaces the stream callback; an empty one switches the stream output off.
void set_log_stream_callback(LogStreamCallback cb);

// "[HH:MM:SS] [tipe] pesan" for the given local time of day.
std::string format_log_line(int hour, int minute, int second, std::string_view tipe, std::string_view pesan);

}  // namespace pellum::services
