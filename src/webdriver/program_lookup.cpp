/*
 * Finds programs by name, and learns a version by running the program with --version and reading
 * back the temporary file its output went to. major_version() and browser_major_version() hand
 * that text to major_version_in(); the browser's variant first asks the platform whether the
 * browser answers at all. A program that is not found or cannot be started gives an empty
 * optional.
 */
#include "webdriver/program_lookup.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/browser_record.h"
#include "platform/processes.h"
#include "platform/program_search.h"
#include "platform/seam.h"

namespace pellum::webdriver {
namespace {

// status() follows symbolic links, so a link to a program counts. One execute bit is enough,
// whether it is the owner's, the group's or the others'.
bool is_executable_file(const std::filesystem::path& file) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::is_regular_file(status)) return false;
    using std::filesystem::perms;
    return (status.permissions() & (perms::owner_exec | perms::group_exec | perms::others_exec)) != perms::none;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string program_file_name(std::string_view name) {
    std::string file(name);
    const std::string_view suffix = platform::program_file_suffix();
    // A name that already carries the suffix is left alone, so callers may pass either form.
    if (!suffix.empty() && !file.ends_with(suffix)) file += suffix;
    return file;
}

std::optional<std::filesystem::path> find_on_path(std::string_view name) {
    const char* path = std::getenv("PATH");
    if (!path) return std::nullopt;
    const std::string file = program_file_name(name);
    std::string_view folders(path);
    while (!folders.empty()) {
        const auto end = folders.find(platform::path_list_separator());
        // For the last folder end is npos, and substr() then takes all that remains.
        const auto folder = folders.substr(0, end);
        // Empty entries, as in "/bin::/usr/bin", are skipped and not taken as the current
        // directory.
        if (!folder.empty()) {
            const auto candidate = std::filesystem::path(folder) / file;
            if (is_executable_file(candidate)) return candidate;
        }
        if (end == std::string_view::npos) break;
        folders.remove_prefix(end + 1);
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> find_in_folder(const std::filesystem::path& folder, std::string_view name) {
    // An empty folder would make the candidate relative to the current directory.
    if (folder.empty()) return std::nullopt;
    const auto candidate = folder / program_file_name(name);
    std::error_code ec;
    // Existence is enough here; the execute bits are not tested as they are in find_on_path().
    if (!std::filesystem::exists(candidate, ec)) return std::nullopt;
    return candidate;
}

std::optional<int> major_version_in(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!is_digit(text[i]) || (i > 0 && is_digit(text[i - 1]))) continue;
        std::size_t j = i;
        // The bound in the loop keeps major below 1000000, so it cannot overflow. A longer number
        // leaves a digit at j, where a dot is required, and is passed over.
        int major = 0;
        while (j < text.size() && is_digit(text[j]) && major < 100000) major = major * 10 + (text[j++] - '0');
        // In "build 7, Chromium 156.0.8078.149" the 7 fails this test and 156 passes it.
        if (j + 1 < text.size() && text[j] == '.' && is_digit(text[j + 1])) return major;
        i = j;
    }
    return std::nullopt;
}

std::optional<std::string> version_output(const std::filesystem::path& program) {
    std::error_code ec;
    auto output = std::filesystem::temp_directory_path(ec);
    if (ec) return std::nullopt;
    // The clock count in the name keeps successive probes from sharing a file.
    output /= "pellum-version-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + ".txt";
    auto& processes = platform::use<platform::Processes>();
    int pid = 0;
    try {
        pid = processes.start({{program.string(), "--version"}, output, "version-probe"});
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // Real time: this bounds a program, not a step in a page.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (processes.running(pid) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // A program still running at the deadline is ended, and what it wrote until then is still
    // returned.
    if (processes.running(pid)) processes.end(pid);
    std::ifstream in(output, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Closed before the removal, since Windows does not normally delete a file that is held open.
    in.close();
    std::filesystem::remove(output, ec);
    // A program that printed nothing gives an empty text, not an empty optional;
    // major_version_in() then finds no number in it.
    return text.str();
}

std::optional<std::string> browser_version_output(const std::filesystem::path& browser) {
    if (!platform::browser_answers_version()) return std::nullopt;
    return version_output(browser);
}

std::optional<int> major_version(const std::filesystem::path& program) {
    const auto text = version_output(program);
    return text ? major_version_in(*text) : std::nullopt;
}

std::optional<int> browser_major_version(const std::filesystem::path& browser) {
    const auto text = browser_version_output(browser);
    return text ? major_version_in(*text) : std::nullopt;
}

}  // namespace pellum::webdriver
