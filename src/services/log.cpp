/*
 * Stamps a message with the local time and sends it to the console, the stream callback and the
 * log file, in that order. An exception from the callback is dropped before the file is written,
 * and a failed file write is told on the console alone, since logging it would lead back here. The
 * callback and the file have a mutex each, so a slow disk does not hold up a change of callback.
 */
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

// Every line break of the file is CR LF, those inside the message included.
std::string with_crlf(std::string_view line) {
    std::string out;
    out.reserve(line.size() + 8);
    for (std::size_t i = 0; i < line.size(); ++i) {
        // The CR of a CR LF pair is skipped because the LF adds its own: "a\r\nb" becomes
        // "a\r\nb\r\n" with no doubled CR. A lone CR stays.
        if (line[i] == '\r' && i + 1 < line.size() && line[i + 1] == '\n') continue;
        if (line[i] == '\n') out += '\r';
        out += line[i];
    }
    out += "\r\n";
    return out;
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
    // Binary mode writes the line breaks exactly as with_crlf built them.
    std::FILE* f = std::fopen(path.c_str(), "ab");
    if (!f) return failure_text(errno, path);
    const std::string bytes = with_crlf(line);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Saved here because fclose may overwrite errno.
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

}  // namespace

std::string format_log_line(int hour, int minute, int second, std::string_view tipe, std::string_view pesan) {
    char stamp[16];
    std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d", hour, minute, second);
    std::string line;
    line.reserve(pesan.size() + tipe.size() + 16);
    line.append("[").append(stamp).append("] [").append(tipe).append("] ").append(pesan);
    return line;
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
