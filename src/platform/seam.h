#pragma once
// One seam for every platform service: production code asks `use<Service>()`,
// tests install a double for a scope with `Override<Service>`.
//
// A service is an abstract class with a static `std::shared_ptr<Service> system()`
// that returns the implementation of the operating system it was built for.

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

namespace pellum::platform {

namespace detail {
template <class Service>
struct Slot {
    std::mutex mutex;
    std::shared_ptr<Service> system;
    std::shared_ptr<Service> override_;
    std::atomic<Service*> current{nullptr};
};

template <class Service>
Slot<Service>& slot() {
    static Slot<Service> s;
    return s;
}
}  // namespace detail

// The service in force: the installed double, else the system's own (made once).
template <class Service>
Service& use() {
    auto& s = detail::slot<Service>();
    if (Service* p = s.current.load(std::memory_order_acquire)) return *p;
    std::lock_guard lock(s.mutex);
    if (!s.system) s.system = Service::system();
    Service* p = s.override_ ? s.override_.get() : s.system.get();
    s.current.store(p, std::memory_order_release);
    return *p;
}

// Installs a double for its lifetime. Install before the threads that use it
// start and keep it alive until they have ended.
template <class Service>
class Override {
public:
    explicit Override(std::shared_ptr<Service> replacement) {
        auto& s = detail::slot<Service>();
        std::lock_guard lock(s.mutex);
        previous_ = std::exchange(s.override_, std::move(replacement));
        s.current.store(s.override_.get(), std::memory_order_release);
    }
    ~Override() {
        auto& s = detail::slot<Service>();
        std::lock_guard lock(s.mutex);
        s.override_ = std::move(previous_);
        s.current.store(s.override_ ? s.override_.get() : s.system.get(), std::memory_order_release);
    }
    Override(const Override&) = delete;
    Override& operator=(const Override&) = delete;

private:
    std::shared_ptr<Service> previous_;
};

}  // namespace pellum::platform
