#pragma once
// catat_log: the program's one log function. Each call prints one line to the
// console, hands it to the stream callback and appends it to SystemLog.txt, the
// same line to all three.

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

// Every entry is one line whatever its text holds, so that a file name or a page's
// text cannot start a line of its own: each C0 control (CR, LF, tab...) and DEL
// becomes its control picture (LF shows as U+240A, CR as U+240D), and a C1 control
// or U+2028/U+2029 becomes kOtherBreakPicture.
inline constexpr std::string_view kOtherBreakPicture = "\u2424";
std::string one_log_line(std::string_view text);

// "[HH:MM:SS] [tipe] pesan" for the given local time of day, as one_log_line makes it.
std::string format_log_line(int hour, int minute, int second, std::string_view tipe, std::string_view pesan);

}  // namespace pellum::services
