#include "driver_manager/driver_manager.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <system_error>

#include "driver_manager/browser_version.h"
#include "driver_manager/download_address.h"
#include "driver_manager/driver_archive.h"
#include "driver_manager/driver_cache.h"
#include "driver_manager/driver_fetch.h"
#include "driver_manager/driver_index.h"
#include "net/url_parts.h"
#include "platform/browser_record.h"
#include "platform/file_lock.h"
#include "webdriver/program_lookup.h"

namespace pellum::driver_manager {
namespace {

// The published index is about a MB, a driver's zip about 10 MB and the driver
// itself some tens of MB: each limit leaves room for years of growth and still
// keeps a hostile host from filling the memory or the data folder.
constexpr std::uint64_t kMaxIndexBytes = 16ull << 20;
constexpr std::uint64_t kMaxArchiveBytes = 128ull << 20;
constexpr std::uint64_t kMaxDriverBytes = 512ull << 20;
// Index and zip over a slow office line (about 0.5 Mbit/s) with room to spare,
// and waiting for another instance's download included; past it the browser
// starts with the fallback driver.
constexpr auto kProvisioningTime = std::chrono::minutes(4);

void require_allowed(const std::string& url, const std::string& index_url) {
    if (!is_allowed_driver_address(url, index_url))
        throw DriverManagerError("refused to fetch a driver from " + net::address_for_text(url) +
                                 ": only https addresses are used");
}

std::string read_whole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw DriverManagerError("the driver index cannot be read back from " + file.string());
    return text;
}

// The index and the archive come from their own addresses only: a redirect is a failure.
DriverDownload look_up(const std::string& index_url, const Version& browser, const std::filesystem::path& folder,
                       const Deadline& deadline) {
    require_allowed(index_url, index_url);
    const auto file = folder / "index.json";
    fetch_file({index_url, file, kMaxIndexBytes, "the driver index"}, deadline, "the driver index could not be fetched");
    const std::string index = read_whole(file);
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return find_driver_download(index, browser, platform::driver_build_platform());
}

void download(const std::string& url, const std::filesystem::path& file, const Deadline& deadline) {
    fetch_file({url, file, kMaxArchiveBytes, "the driver archive"}, deadline,
               "the driver archive could not be downloaded");
}

// Instances that start at once share one download: the others wait, then find it kept.
std::unique_ptr<platform::FileLock> lock_cache(const std::filesystem::path& cache_folder, const Deadline& deadline) {
    std::error_code ec;
    std::filesystem::create_directories(cache_folder.parent_path(), ec);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline.left());
    auto lock = platform::lock_file(cache_folder.string() + ".lock", left);
    if (lock) return lock;
    if (deadline.passed()) throw DriverManagerError(deadline.failure_text());
    throw DriverManagerError("the driver cache lock " + cache_folder.string() + ".lock cannot be taken");
}

// Sets the mode to 0755, replacing what unpacking left. It has to run before require_major, which
// needs the program to print its version.
void make_executable(const std::filesystem::path& program) {
    using std::filesystem::perms;
    std::error_code ec;
    std::filesystem::permissions(program, perms::owner_all | perms::group_read | perms::group_exec |
                                              perms::others_read | perms::others_exec, ec);
    if (ec) throw DriverManagerError("the driver cannot be made executable: " + ec.message());
}

// Compares the major number only: driver 156.0.8078.200 passes for browser 156.0.8078.159, driver
// 155 does not.
void require_major(const std::filesystem::path& driver, const Version& browser) {
    const auto major = webdriver::major_version(driver);
    if (!major) throw DriverManagerError("the downloaded driver prints no version");
    if (*major != browser.major())
        throw DriverManagerError("the downloaded driver is version " + std::to_string(*major) +
                                 " but the browser is version " + std::to_string(browser.major()));
}

}  // namespace

std::filesystem::path install_matching_driver(const DriverManagerRequest& request) {
    const Version browser = installed_browser_version(request.browser);
    const std::string driver_file = webdriver::program_file_name("chromedriver");
    const DriverCache cache(request.cache_folder, driver_file);
    if (auto kept = cache.find(browser.major())) return *kept;

    const Deadline deadline(kProvisioningTime);
    const auto lock = lock_cache(request.cache_folder, deadline);
    if (auto kept = cache.find(browser.major())) return *kept;  // another instance's download
    auto staging = cache.stage();
    const DriverDownload found = look_up(request.index_url, browser, staging.folder(), deadline);
    require_allowed(found.url, request.index_url);
    const auto archive = staging.folder() / "chromedriver.zip";
    download(found.url, archive, deadline);
    const auto driver = staging.folder() / driver_file;
    unpack_driver(archive, driver_file, driver, kMaxDriverBytes);
    std::error_code ec;
    std::filesystem::remove(archive, ec);
    make_executable(driver);
    require_major(driver, browser);
    return cache.keep(staging, found.version);
}

}  // namespace pellum::driver_manager
