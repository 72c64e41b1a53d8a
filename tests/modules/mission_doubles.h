#pragma once
// Doubles the mission tests share.

#include <mutex>
#include <string>
#include <vector>

#include "platform/message_box.h"

namespace pellum::modules::testing {

// Answers every box with one answer and records the titles it was asked under.
class AnsweringBox : public platform::MessageBox {
public:
    explicit AnsweringBox(platform::BoxAnswer answer) : answer_(answer) {}
    platform::BoxAnswer show(platform::BoxKind, const std::string& title, const std::string&) override {
        std::lock_guard lock(mutex_);
        titles.push_back(title);
        return answer_;
    }
    std::vector<std::string> titles;

private:
    std::mutex mutex_;
    platform::BoxAnswer answer_;
};

}  // namespace pellum::modules::testing
