/*
 * Stands in for the real window in bridge tests. Calls from the code under test are stored in the
 * order they arrive, and the test reads them back as copies. One mutex guards the lists, and one
 * condition variable wakes wait_for(), so a test can wait for work done on another thread. Dialog
 * answers go the other way: the test queues them beforehand and they are used up oldest first.
 */
#pragma once
// A window double for the bridge object: records every script the back end runs in
// the page, answers the file dialogs from a script of answers, counts the window
// actions. Safe from any thread.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "shell/common/web_window.h"

namespace pellum::test {

class RecordingWindow : public shell::WebWindow {
public:
    void evaluate_script(const std::string& js_code) override {
        std::lock_guard lock(mutex_);
        // A failed script is not recorded and wakes no waiter.
        if (fail_scripts_) throw std::runtime_error("page gone");
        scripts_.push_back(js_code);
        changed_.notify_all();
    }
    std::vector<std::string> open_file_dialog(const std::vector<std::string>& filters) override {
        std::lock_guard lock(mutex_);
        open_filters_.push_back(filters);
        // The request is recorded even when no answer is queued; the dialog then returns an empty
        // list instead of blocking.
        if (open_answers_.empty()) return {};
        auto answer = open_answers_.front();
        open_answers_.pop_front();
        return answer;
    }
    std::optional<std::string> save_file_dialog(const std::string& proposed_name,
                                                const std::vector<std::string>& filters) override {
        std::lock_guard lock(mutex_);
        save_requests_.push_back({proposed_name, filters});
        // A queued empty optional gives the same result, which lets a test place a dialog without
        // a choice between two with one.
        if (save_answers_.empty()) return std::nullopt;
        auto answer = save_answers_.front();
        save_answers_.pop_front();
        return answer;
    }
    void set_on_top(bool on_top) override { record(on_top ? "on_top" : "not_on_top"); }
    void maximize() override { record("maximize"); }
    void show() override { record("show"); }

    // --- for the test ---
    void answer_open_dialog(std::vector<std::string> chosen) {
        std::lock_guard lock(mutex_);
        open_answers_.push_back(std::move(chosen));
    }
    void answer_save_dialog(std::optional<std::string> chosen) {
        std::lock_guard lock(mutex_);
        save_answers_.push_back(std::move(chosen));
    }
    void fail_scripts(bool fail) {
        std::lock_guard lock(mutex_);
        fail_scripts_ = fail;
    }
    std::vector<std::string> scripts() const {
        std::lock_guard lock(mutex_);
        return scripts_;
    }
    // The scripts that call `callback` ("onStateSync", ...).
    std::vector<std::string> scripts_calling(const std::string& callback) const {
        std::vector<std::string> found;
        // scripts() returns a copy, so the search runs without the lock. The closing bracket in
        // the prefix keeps "onState" from matching "onStateSync".
        for (const auto& s : scripts())
            if (s.rfind("if (window." + callback + ") ", 0) == 0) found.push_back(s);
        return found;
    }
    // Waits until `count` scripts call `callback`; false after `timeout`.
    bool wait_for(const std::string& callback, std::size_t count = 1,
                  std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        std::unique_lock lock(mutex_);
        // The condition is tested before the first wait, so scripts recorded earlier count too.
        return changed_.wait_for(lock, timeout, [&] {
            std::size_t n = 0;
            // Reads scripts_ directly because the lock is already held; scripts_calling() would
            // lock the same mutex again and hang.
            for (const auto& s : scripts_)
                if (s.rfind("if (window." + callback + ") ", 0) == 0) ++n;
            return n >= count;
        });
    }
    std::vector<std::string> actions() const {
        std::lock_guard lock(mutex_);
        return actions_;
    }
    std::vector<std::vector<std::string>> open_filters() const {
        std::lock_guard lock(mutex_);
        return open_filters_;
    }
    struct SaveRequest {
        std::string proposed_name;
        std::vector<std::string> filters;
    };
    std::vector<SaveRequest> save_requests() const {
        std::lock_guard lock(mutex_);
        return save_requests_;
    }

private:
    // Window actions are recorded even while fail_scripts_ is set, which affects scripts alone.
    void record(const char* action) {
        std::lock_guard lock(mutex_);
        actions_.emplace_back(action);
        changed_.notify_all();
    }
    // Mutable so that the const readers can lock it.
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool fail_scripts_ = false;
    std::vector<std::string> scripts_;
    std::vector<std::string> actions_;
    std::deque<std::vector<std::string>> open_answers_;
    std::deque<std::optional<std::string>> save_answers_;
    std::vector<std::vector<std::string>> open_filters_;
    std::vector<SaveRequest> save_requests_;
};

}  // namespace pellum::test
