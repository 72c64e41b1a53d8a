/*
 * Finds the browser's version and returns a kept driver of the same major version if the cache has
 * one. Otherwise it asks the index for an address, downloads the zip into a staging folder,
 * unpacks it and checks the program's own version. Only a driver that passes that check reaches
 * the cache's keep step, because every earlier failure throws. Transport exceptions are rethrown
 * as DriverManagerError with their text attached.
 */
#include "driver_manager/driver_manager.h"

#include <system_error>

#include "driver_manager/browser_version.h"
#include "driver_manager/download_address.h"
#include "driver_manager/driver_archive.h"
#include "driver_manager/driver_cache.h"
#include "driver_manager/driver_index.h"
#include "net/resilient_request.h"
#include "net/stream_download.h"
#include "net/url_parts.h"
#include "platform/browser_record.h"
#include "webdriver/program_lookup.h"

namespace pellum::driver_manager {
namespace {

void require_allowed(const std::string& url, const std::string& index_url) {
    if (!is_allowed_driver_address(url, index_url))
        throw DriverManagerError("refused to fetch a driver from " + net::address_for_text(url) +
                                 ": only https addresses are used");
}

DriverDownload look_up(const std::string& index_url, const Version& browser) {
    // The index address is held to the same rule as the driver's, before any request goes out.
    require_allowed(index_url, index_url);
    net::CompatResponse answer;
    try {
        answer = net::resilient_request("GET", index_url, {}, std::nullopt, net::Timeout(12, 30));
    } catch (const std::exception& e) {
        throw DriverManagerError("the driver index could not be fetched: " + std::string(e.what()));
    }
    // Even another 2xx answer is refused, since the body is parsed as the index next.
    if (answer.status_code != 200)
        throw DriverManagerError("the driver index answered HTTP " + std::to_string(answer.status_code));
    return find_driver_download(answer.content, browser, platform::driver_build_platform());
}

void download(const std::string& url, const std::filesystem::path& file) {
    try {
        // The index's address and no other: a redirect is a failure.
        net::stream_download_to_file(url, file, {}, {}, net::Timeout(15, 90), net::Redirects::refuse);
    } catch (const std::exception& e) {
        throw DriverManagerError("the driver archive could not be downloaded: " + std::string(e.what()));
    }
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

    const DriverDownload found = look_up(request.index_url, browser);
    // This address comes from the index's content, so it is checked in its own right before the
    // download.
    require_allowed(found.url, request.index_url);
    // Archive and program stay in this folder until the checks are done; `keep` then takes it
    // over.
    auto staging = cache.stage();
    const auto archive = staging.folder() / "chromedriver.zip";
    download(found.url, archive);
    const auto driver = staging.folder() / driver_file;
    unpack_driver(archive, driver_file, driver);
    std::error_code ec;
    // `ec` is not read: a zip that cannot be deleted does not stop the driver from being used.
    std::filesystem::remove(archive, ec);
    make_executable(driver);
    require_major(driver, browser);
    // Filed under the driver's full version from the index, not the browser's; later runs search
    // by major version.
    return cache.keep(staging, found.version);
}

}  // namespace pellum::driver_manager
