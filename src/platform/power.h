#pragma once

#include <memory>

namespace pellum::platform {

// Keeps the computer and its display awake while asked to.
class Power {
public:
    virtual ~Power() = default;
    // True when the system has agreed to stay awake; calling it again is harmless.
    virtual bool keep_awake() = 0;
    // Lets the system sleep again by the user's own settings.
    virtual void allow_sleep() = 0;

    static std::shared_ptr<Power> system();
};

}  // namespace pellum::platform
