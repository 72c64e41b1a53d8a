#pragma once
// A platform message box for tests: records what it was asked and on which
// thread, and gives the answer it was told to.

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/message_box.h"
#include "services/log.h"

namespace pellum::test {

class RecordingBox final : public platform::MessageBox {
public:
    struct Call {
        platform::BoxKind kind;
        std::string title;
        std::string text;
        std::thread::id thread;
    };

    explicit RecordingBox(platform::BoxAnswer answer) : answer_(answer) {}

    platform::BoxAnswer show(platform::BoxKind kind, const std::string& title, const std::string& text) override {
        std::lock_guard lock(mutex_);
        calls_.push_back({kind, title, text, std::this_thread::get_id()});
        return answer_;
    }

    std::vector<Call> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }

private:
    platform::BoxAnswer answer_;
    mutable std::mutex mutex_;
    std::vector<Call> calls_;
};

// Collects the log lines written while it lives.
class LogLines {
public:
    LogLines() {
        services::set_log_stream_callback([this](const std::string& line, const std::string& level) {
            std::lock_guard lock(mutex_);
            lines_.push_back(level + " " + line);
        });
    }
    ~LogLines() { services::set_log_stream_callback({}); }

    // "LEVEL [hh:mm:ss] [LEVEL] message" of each line.
    std::vector<std::string> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    // The messages of lines at `level`.
    std::vector<std::string> messages(const std::string& level) const {
        std::vector<std::string> found;
        const std::string marker = "[" + level + "] ";
        for (const auto& line : lines()) {
            const auto at = line.find(marker);
            if (line.rfind(level + " ", 0) == 0 && at != std::string::npos) found.push_back(line.substr(at + marker.size()));
        }
        return found;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

}  // namespace pellum::test
