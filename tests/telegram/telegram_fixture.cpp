#include "telegram_fixture.h"

#include <cstdlib>
#include <thread>

#include "config/progress_text.h"
#include "config/settings.h"
#include "services/log.h"
#include "settings/user_settings.h"

namespace pellum::test {
namespace {

class RecordingDesktop final : public platform::Desktop {
public:
    RecordingDesktop(Events& events, FakeBotApi& api) : events_(events), api_(api) {}
    bool open_path(const std::string&) override { return false; }
    // Only records the exit and returns, so the test process lives on and the caller's code
    // continues past this call.
    void hard_exit(int code) override { events_.add("exit " + std::to_string(code), api_.requests().size()); }

private:
    Events& events_;
    FakeBotApi& api_;
};

class RecordingProcesses final : public platform::Processes {
public:
    RecordingProcesses(Events& events, FakeBotApi& api) : events_(events), api_(api) {}
    // Throws so that a test which unexpectedly starts a process does not go on as if it had one.
    int start(const platform::ProcessSpec&) override { throw std::runtime_error("no processes in these tests"); }
    bool running(int) override { return false; }
    void end(int) override {}
    void end_all_started(std::string_view kind) override { events_.add("end " + std::string(kind), api_.requests().size()); }

private:
    Events& events_;
    FakeBotApi& api_;
};

class RecordingPower final : public platform::Power {
public:
    RecordingPower(Events& events, FakeBotApi& api) : events_(events), api_(api) {}
    bool keep_awake() override { return true; }
    void allow_sleep() override { events_.add("allow_sleep", api_.requests().size()); }

private:
    Events& events_;
    FakeBotApi& api_;
};

config::Settings settings_for(const std::filesystem::path& root, const std::string& api_base) {
    config::UserFolders folders;
    folders.home = root / "home";
    folders.roaming_data = root / "home" / "AppData";
    folders.working = root;
    auto s = config::make_settings(
        [&](const char* name) -> std::optional<std::string> {
            if (std::string_view(name) == "PELLUM_TELEGRAM_API_BASE") return api_base;
            return std::nullopt;
        },
        folders);
    config::create_folders(s);
    return s;
}

}  // namespace

void Events::add(std::string what, size_t requests_before) {
    std::lock_guard lock(mutex_);
    events_.push_back({std::move(what), requests_before});
    changed_.notify_all();
}

std::vector<Events::Event> Events::all() const {
    std::lock_guard lock(mutex_);
    return events_;
}

bool Events::wait_for(const std::string& what, std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    // The condition looks through the whole list, so an event recorded before the call counts too.
    // False means the limit ran out.
    return changed_.wait_for(lock, limit, [&] {
        for (const auto& e : events_) if (e.what == what) return true;
        return false;
    });
}

// The recorders keep references to events and api. Both are declared before the overrides in the
// class, so they are built first and destroyed last.
TelegramTest::TelegramTest()
    : clock_(std::make_shared<platform::ScaledClock>(0.01)),
      desktop_(std::make_shared<RecordingDesktop>(events, api)),
      processes_(std::make_shared<RecordingProcesses>(events, api)),
      power_(std::make_shared<RecordingPower>(events, api)) {
    ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    config::install_settings(settings_for(home.path(), api.base_url()));
    // The progress text belongs to the process, so one left by an earlier test would otherwise
    // show up in this one's replies.
    config::set_progress_text("");
    // Runs on whichever thread logs, hence the lock around the list.
    services::set_log_stream_callback([this](const std::string& line, const std::string&) {
        std::lock_guard lock(log_mutex_);
        lines_.push_back(line);
        log_changed_.notify_all();
    });
}

TelegramTest::~TelegramTest() {
    // The callback holds this, so it is taken out before the members it uses are destroyed.
    services::set_log_stream_callback({});
    // No log line of any test may carry the token, in the clear or encoded.
    const std::string encoded_colon = api.token().substr(0, api.token().find(':')) + "%3A";
    for (const auto& line : log_lines()) {
        EXPECT_EQ(line.find(api.token()), std::string::npos) << line;
        EXPECT_EQ(line.find(api.token().substr(api.token().find(':') + 1)), std::string::npos) << line;
        EXPECT_EQ(line.find(encoded_colon), std::string::npos) << line;
    }
}

void TelegramTest::configure(const std::string& chat_id) {
    // A failed ASSERT returns from this function alone; the test that called it runs on, marked as
    // failed.
    ASSERT_TRUE(settings::simpan_config_telegram(api.token(), chat_id));
}

void TelegramTest::stop_listening(telegram::TelegramRemote& remote) {
    remote.set_active(false);
    // The open poll ends within the fake's hold; after it the loop returns.
    size_t seen = api.requests().size();
    // Ends after three looks in a row without a new request, and any request starts the count
    // again. With 5 seen at first and then 6, 6, 6, 6, the first look resets it and the fourth
    // ends the loop after about 600 ms.
    for (int quiet = 0; quiet < 3;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        const size_t now = api.requests().size();
        quiet = now == seen ? quiet + 1 : 0;
        seen = now;
    }
}

std::vector<std::string> TelegramTest::log_lines() const {
    std::lock_guard lock(log_mutex_);
    return lines_;
}

bool TelegramTest::wait_for_log(const std::string& part, std::chrono::milliseconds limit) const {
    std::unique_lock lock(log_mutex_);
    // Matches part of a line and searches from the first one, so an older line with the same words
    // satisfies the wait.
    return log_changed_.wait_for(lock, limit, [&] {
        for (const auto& l : lines_) if (l.find(part) != std::string::npos) return true;
        return false;
    });
}

}  // namespace pellum::test
