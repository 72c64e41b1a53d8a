/*
 * Keeps unpacked drivers in folders named after their version. A caller looks one up with find();
 * if there is none, it fills the folder from stage() and passes it to keep(), which renames it
 * into place and clears out the rest. A staging folder that never reaches keep() is deleted by its
 * destructor.
 */
#include "driver_manager/driver_cache.h"

#include <atomic>
#include <chrono>
#include <system_error>

#include "driver_manager/driver_manager_error.h"

namespace pellum::driver_manager {
namespace {

// The prefix marks unfinished folders, so that keep() can recognise leftovers.
constexpr std::string_view kStagingPrefix = ".incoming-";

// The clock value separates one moment from another, and the counter separates calls within this
// process that read the same tick.
std::string unique_suffix() {
    static std::atomic<unsigned> counter{0};
    return std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "-" +
           std::to_string(counter++);
}

}  // namespace

DriverCache::DriverCache(std::filesystem::path folder, std::string driver_file)
    : folder_(std::move(folder)), driver_file_(std::move(driver_file)) {}

std::optional<std::filesystem::path> DriverCache::find(int major) const {
    std::error_code ec;
    std::optional<Version> best;
    // With an error code, a cache folder that does not exist yet gives an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        const auto version = parse_version(entry.path().filename().string());
        if (!version || version->major() != major) continue;
        // A version folder without its driver file is passed over, so an older complete one can
        // still be chosen.
        if (!std::filesystem::is_regular_file(driver_in(entry.path()), ec)) continue;
        if (!best || *version > *best) best = version;
    }
    if (!best) return std::nullopt;
    // The path is rebuilt from the version, which relies on text() giving the folder's name back.
    return driver_in(folder_ / best->text());
}

DriverCache::Staging::~Staging() {
    // An empty path means keep() has taken the folder over, and there is nothing to remove.
    if (folder_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

DriverCache::Staging DriverCache::stage() const {
    const auto folder = folder_ / (std::string(kStagingPrefix) + unique_suffix());
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) throw DriverManagerError("the driver cache " + folder_.string() + " cannot be made: " + ec.message());
    return Staging(folder);
}

std::filesystem::path DriverCache::keep(Staging& staging, const Version& version) const {
    const auto target = folder_ / version.text();
    std::error_code ec;
    // A folder of this version that find() passed over lacks its driver.
    std::filesystem::remove_all(target, ec);
    // Both paths lie directly in the cache folder, so this is a rename and not a copy. If it
    // fails, the staging object still holds its path and cleans up.
    std::filesystem::rename(staging.folder_, target, ec);
    if (ec) throw DriverManagerError("the driver cannot be kept in " + target.string() + ": " + ec.message());
    // Without this the staging object would go on naming a folder it no longer owns.
    staging.folder_.clear();
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        const auto name = entry.path().filename().string();
        // Entries with other names are left alone. Failures to delete are ignored, since the new
        // driver is already in place.
        const bool ours = parse_version(name) || name.starts_with(kStagingPrefix);
        std::error_code ignored;
        if (ours && entry.path() != target) std::filesystem::remove_all(entry.path(), ignored);
    }
    return driver_in(target);
}

}  // namespace pellum::driver_manager
