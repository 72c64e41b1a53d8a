#pragma once
// A file of the driver's provisioning fetched from its one address, held to a
// size and to the provisioning's deadline. Internal to driver_manager.

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/clock.h"

namespace pellum::driver_manager {

// The moment by which the whole provisioning gives up, on the Clock seam.
class Deadline {
public:
    explicit Deadline(platform::Clock::duration allowed);
    bool passed() const;
    platform::Clock::duration left() const;
    // "the driver was not provisioned within N s"
    std::string failure_text() const;

private:
    platform::Clock::duration allowed_;
    platform::Clock::time_point end_;
};

struct Fetch {
    std::string url;
    std::filesystem::path file;
    std::uint64_t max_bytes;
    std::string what;  // "the driver index", for the failure's text
};

// Writes the body at `fetch.url` to `fetch.file`. A redirect, a status other
// than 200, a body past `max_bytes` and the deadline each end it with a
// DriverManagerError; `failure` opens the text of any other failure.
void fetch_file(const Fetch& fetch, const Deadline& deadline, const std::string& failure);

}  // namespace pellum::driver_manager
