#include "services/log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "config/settings.h"
#include "platform/local_time.h"

namespace pellum::services {
namespace {

// Held only while stream_callback is copied or replaced, not while it runs.
std::mutex callback_mutex;
LogStreamCallback stream_callback;
// Held from making the folder to closing the file, so lines from several threads do not mix.
std::mutex file_mutex;

std::string upper_level(std::string_view tipe) {
    if (tipe.empty()) return "INFO";
    std::string level(tipe);
    // Only ASCII letters change; the bytes of other UTF-8 characters pass through.
    for (char& c : level)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return level;
}

std::string failure_text(int err, const std::filesystem::path& path) {
    return std::string(std::strerror(err)) + ": '" + path.string() + "'";
}

// Empty on success, else the reason.
std::string append_to_file(const std::string& line) {
    const auto& path = config::settings().PATH_FULL_LOG;
    std::lock_guard lock(file_mutex);
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) return ec.message() + ": '" + path.parent_path().string() + "'";
    std::FILE* f = std::fopen(path.c_str(), "ab");
    if (!f) return failure_text(errno, path);
    const std::string bytes = line + "\r\n";
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    const int write_err = errno;
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) return failure_text(written ? errno : write_err, path);
    return {};
}

void print_console(const std::string& text) {
    const std::string with_break = text + "\n";
    std::fwrite(with_break.data(), 1, with_break.size(), stdout);
    std::fflush(stdout);
}

// U+2400 + c is the picture of the C0 control c; U+2421 that of DEL.
void append_control_picture(std::string& out, unsigned char c) {
    const unsigned code = c == 0x7F ? 0x2421 : 0x2400 + c;
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
}

// A C1 control (U+0080..U+009F) or the line and paragraph separators U+2028/U+2029
// at `at`: its length in bytes, else 0.
std::size_t other_break_length(std::string_view s, std::size_t at) {
    const auto byte = [&](std::size_t i) { return at + i < s.size() ? static_cast<unsigned char>(s[at + i]) : 0u; };
    if (byte(0) == 0xC2 && byte(1) >= 0x80 && byte(1) <= 0x9F) return 2;
    if (byte(0) == 0xE2 && byte(1) == 0x80 && (byte(2) == 0xA8 || byte(2) == 0xA9)) return 3;
    return 0;
}

}  // namespace

std::string one_log_line(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c < 0x20 || c == 0x7F) {
            append_control_picture(out, c);
            ++at;
        } else if (const std::size_t n = other_break_length(text, at)) {
            out += kOtherBreakPicture;
            at += n;
        } else {
            out += text[at++];
        }
    }
    return out;
}

std::string format_log_line(int hour, int minute, int second, std::string_view tipe, std::string_view pesan) {
    char stamp[16];
    std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d", hour, minute, second);
    std::string line;
    line.reserve(pesan.size() + tipe.size() + 16);
    line.append("[").append(stamp).append("] [").append(tipe).append("] ").append(pesan);
    return one_log_line(line);
}

void catat_log(std::string_view pesan, std::string_view tipe) {
    try {
        const std::time_t now = std::time(nullptr);
        const std::tm local = platform::local_time(now);
        const std::string line = format_log_line(local.tm_hour, local.tm_min, local.tm_sec, tipe, pesan);
        print_console(line);

        LogStreamCallback cb;
        {
            // The callback is copied under the lock and called after its release, so it may itself
            // call set_log_stream_callback without a deadlock. A callback just replaced can still
            // receive a line already on its way.
            std::lock_guard lock(callback_mutex);
            cb = stream_callback;
        }
        if (cb) {
            try {
                cb(line, upper_level(tipe));
            } catch (...) {
                // the page console is a convenience; the file still gets the line
            }
        }

        if (auto reason = append_to_file(line); !reason.empty())
            print_console("[ERR_LOG_SYSTEM] Gagal tulis file: " + reason);
    } catch (...) {
        // logging never fails its caller
    }
}

void set_log_stream_callback(LogStreamCallback cb) {
    std::lock_guard lock(callback_mutex);
    stream_callback = std::move(cb);
}

}  // namespace pellum::services
