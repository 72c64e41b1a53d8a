#pragma once
// A value that other threads read while one replaces it whole: a reader gets a
// copy of the old value or of the new one, never a mix.

#include <mutex>
#include <utility>

namespace pellum::shell {

template <class T>
class Guarded {
public:
    explicit Guarded(T initial = T()) : value_(std::move(initial)) {}
    T get() const {
        std::lock_guard lock(mutex_);
        return value_;
    }
    void set(T value) {
        std::lock_guard lock(mutex_);
        value_ = std::move(value);
    }
    // Replaces the value and returns the one it held.
    T exchange(T value) {
        std::lock_guard lock(mutex_);
        return std::exchange(value_, std::move(value));
    }

private:
    mutable std::mutex mutex_;
    T value_;
};

}  // namespace pellum::shell
