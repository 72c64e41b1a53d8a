#pragma once
// Why no driver could be provisioned. The text is for the log (English), after
// the start-up's "Auto-Driver Gagal: ".

#include <stdexcept>

namespace pellum::driver_manager {

class DriverManagerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace pellum::driver_manager
