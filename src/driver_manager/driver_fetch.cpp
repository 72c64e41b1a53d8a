#include "driver_manager/driver_fetch.h"

#include <algorithm>
#include <chrono>

#include "driver_manager/driver_manager_error.h"
#include "net/stream_download.h"
#include "platform/seam.h"

namespace pellum::driver_manager {
namespace {

platform::Clock& clock() { return platform::use<platform::Clock>(); }

double seconds_of(platform::Clock::duration d) { return std::chrono::duration<double>(d).count(); }

std::string mib(std::uint64_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

}  // namespace

Deadline::Deadline(platform::Clock::duration allowed) : allowed_(allowed), end_(clock().now() + allowed) {}

bool Deadline::passed() const { return clock().now() >= end_; }

platform::Clock::duration Deadline::left() const { return std::max(end_ - clock().now(), platform::Clock::duration{}); }

std::string Deadline::failure_text() const {
    return "the driver was not provisioned within " +
           std::to_string(std::chrono::duration_cast<std::chrono::seconds>(allowed_).count()) + " s";
}

void fetch_file(const Fetch& fetch, const Deadline& deadline, const std::string& failure) {
    const auto within_size = [&](std::int64_t downloaded, std::int64_t total) {
        if (static_cast<std::uint64_t>(std::max(downloaded, total)) > fetch.max_bytes)
            throw DriverManagerError(fetch.what + " is larger than " + mib(fetch.max_bytes));
    };
    // A connection that brings nothing is given up at the deadline too.
    const double idle = std::clamp(seconds_of(deadline.left()), 1.0, 90.0);
    try {
        net::stream_download_to_file(fetch.url, fetch.file, within_size, [&] { return deadline.passed(); },
                                     net::Timeout(15, idle), net::Redirects::refuse);
    } catch (const DriverManagerError&) {
        throw;
    } catch (const std::exception& e) {
        if (deadline.passed()) throw DriverManagerError(deadline.failure_text());
        throw DriverManagerError(failure + ": " + e.what());
    }
}

}  // namespace pellum::driver_manager
