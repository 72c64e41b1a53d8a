/*
 * Starts a browser session by trying drivers in turn, with exceptions carrying a failed attempt to
 * the next one. Both entry points complete their options first, with the browser path and the
 * extra switches, and use the same options for each attempt. They try the provisioned driver, then
 * the one beside the program or, if there is none, the one on PATH. They differ in how they
 * report: one logs, shows a box and returns null, the other lets the last exception out.
 */
#include "portal/browser_startup.h"

#include "platform/message_box.h"
#include "platform/seam.h"
#include "portal/browser_options.h"
#include "portal/browser_programs.h"
#include "services/log.h"
#include "webdriver/driver_process.h"
#include "webdriver/errors.h"
#include "webdriver/program_lookup.h"

namespace pellum::portal {
namespace {

using webdriver::ChromeOptions;

// Chromedriver refuses a browser of another major version with a message that is
// hard to read; saying it before the start is clearer. Unknown versions pass.
void check_versions(const std::filesystem::path& driver, const std::filesystem::path& browser) {
    // No browser was found, so the driver will choose one itself and there is no version to
    // compare.
    if (browser.empty()) return;
    const auto driver_major = webdriver::major_version(driver);
    const auto browser_major = webdriver::browser_major_version(browser);
    // Both versions must be known for a refusal: driver 120 with browser 121 throws, driver 120
    // with an unreadable browser version goes on.
    if (driver_major && browser_major && *driver_major != *browser_major)
        throw webdriver::SessionNotCreatedError(
            "session not created", "ChromeDriver " + driver.string() + " is version " + std::to_string(*driver_major) +
                                       " but the browser " + browser.string() + " is version " +
                                       std::to_string(*browser_major));
}

std::unique_ptr<BrowserSession> start_with(const std::filesystem::path& driver, const ChromeOptions& options) {
    // Checked before the driver process exists, so a mismatch leaves no process to clean up.
    check_versions(driver, options.binary);
    return std::make_unique<BrowserSession>(BrowserSession::start(webdriver::DriverProcess::start(driver), options));
}

ChromeOptions completed(ChromeOptions options) {
    // With no browser found, `binary` keeps its default, and check_versions and the driver get
    // that.
    if (auto browser = find_browser_program()) options.binary = *browser;
    for (auto& s : extra_browser_switches()) options.add_argument(std::move(s));
    return options;
}

std::unique_ptr<BrowserSession> with_matching_driver(const ChromeOptions& options) {
    return start_with(provide_matching_driver(options.binary), options);
}

std::unique_ptr<BrowserSession> with_local_or_default_driver(const ChromeOptions& options, bool logged) {
    // A driver beside the program rules out the one on PATH: if it fails to start, the exception
    // leaves this function and PATH is not tried.
    if (const auto local = find_local_driver()) {
        if (logged) services::catat_log("Menggunakan Local Driver (Fallback)...", "INIT");
        return start_with(*local, options);
    }
    if (logged) services::catat_log("Local Driver tidak ada, mencoba Global Driver...", "WARN");
    const auto found = find_default_driver();
    if (!found) throw webdriver::WebDriverError("unknown error", "chromedriver not found on PATH");
    return start_with(*found, options);
}

// The first `count` characters of UTF-8 text; a character is never cut in two.
std::string_view first_characters(std::string_view text, std::size_t count) {
    std::size_t at = 0;
    // Each round takes one lead byte and then its continuation bytes (10xxxxxx), so "é" counts as
    // one character though it is two bytes long. Text shorter than `count` is returned whole.
    for (std::size_t taken = 0; at < text.size() && taken < count; ++taken) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    }
    return text.substr(0, at);
}

// Changes ASCII letters only; the bytes of multi-byte UTF-8 characters stay as they are.
std::string lower(std::string_view text) {
    std::string out(text);
    for (auto& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace

std::string browser_error_text(std::string_view failure) {
    const std::string lowered = lower(failure);
    // The version test comes first, so a failure that mentions both "version" and "binary" gets
    // the version text. The exception name is matched with its exact case, the other words in any
    // case.
    if (failure.find("SessionNotCreatedException") != std::string_view::npos ||
        lowered.find("version") != std::string::npos)
        return "Gagal Membuka Google Chrome.\n\nPENYEBAB: Versi Chrome & Driver Tidak Cocok.\n"
               "SOLUSI: Pastikan koneksi internet aktif agar sistem bisa mengupdate driver otomatis.";
    if (lowered.find("binary") != std::string::npos)
        return "Gagal Membuka Google Chrome.\n\nPENYEBAB: Google Chrome tidak ditemukan.\n"
               "SOLUSI: Pastikan Chrome terinstal di lokasi standar.";
    return "Gagal Membuka Google Chrome.\n\nDetail Error: " + std::string(first_characters(failure, 200)) + "...";
}

std::unique_ptr<BrowserSession> setup_browser() {
    const auto options = completed(mission_browser_options());
    try {
        services::catat_log("Sinkronisasi Versi Chrome Otomatis...", "INIT");
        return with_matching_driver(options);
    } catch (const std::exception& e) {
        // Not final: the failure is logged as a warning and control goes on to the fallback
        // drivers below.
        services::catat_log(std::string("Auto-Driver Gagal: ") + e.what(), "WARN");
    }
    try {
        return with_local_or_default_driver(options, true);
    } catch (const std::exception& e) {
        const std::string failure = e.what();
        services::catat_log("GAGAL BUKA CHROME: " + failure, "CRITICAL");
        try {
            platform::use<platform::MessageBox>().show(platform::BoxKind::error, "Browser Error",
                                                       browser_error_text(failure));
        } catch (const std::exception&) {
            // No box could be shown; the log line above still tells.
        }
        // Reached whether or not the box could be shown, so the caller gets null in both cases.
        return nullptr;
    }
}

std::unique_ptr<BrowserSession> setup_browser_pdf() {
    const auto options = completed(pdf_browser_options());
    try {
        return with_matching_driver(options);
    } catch (const std::exception&) {
        // Silent by design: the fallbacks follow.
    }
    // Outside the try block on purpose: an exception from this last attempt goes to the caller.
    return with_local_or_default_driver(options, false);
}

}  // namespace pellum::portal
