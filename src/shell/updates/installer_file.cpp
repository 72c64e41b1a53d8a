/*
 * Names the installer's files, checks a finished download and clears old files out of the way. The
 * version has to pass through `safe_ver` before it goes into a path, because the path functions
 * use it as it comes.
 */
#include "shell/updates/installer_file.h"

#include <fstream>
#include <stdexcept>
#include <system_error>

namespace pellum::shell {
namespace {

bool is_ascii_alnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string installer_name(std::string_view safe_version) {
    return "Setup_Pellum_by_Dravo_v" + std::string(safe_version);
}

}  // namespace

std::string safe_ver(std::string_view version) {
    std::string kept;
    for (const char c : version)
        if (is_ascii_alnum(c) || c == '.' || c == '_' || c == '-') kept += c;
    return kept.empty() ? std::string("latest") : kept;
}

InstallerPaths installer_paths(const std::filesystem::path& folder, std::string_view safe_version) {
    const std::string name = installer_name(safe_version) + ".exe";
    // Both names share one folder, so the later rename does not have to cross drives.
    return {folder / name, folder / (name + ".part")};
}

std::filesystem::path timestamped_installer_path(const std::filesystem::path& folder, std::string_view safe_version,
                                                 long long unix_seconds) {
    return folder / (installer_name(safe_version) + "_" + std::to_string(unix_seconds) + ".exe");
}

void check_installer_file(const std::filesystem::path& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size < MIN_INSTALLER_BYTES)
        throw std::runtime_error("Ukuran file installer yang diunduh tidak lengkap atau korup.");
    char head[2] = {0, 0};
    std::ifstream in(path, std::ios::binary);
    in.read(head, 2);
    // A read that yields fewer than two bytes, or a file that cannot be opened, leaves the stream
    // failed and is refused like a wrong signature.
    if (!in || head[0] != 'M' || head[1] != 'Z')
        throw std::runtime_error("File yang diunduh bukan executable installer Windows (.exe) yang valid.");
}

bool remove_if_present(const std::filesystem::path& path) noexcept {
    std::error_code ec;
    // Looks at a link itself rather than its target, so a dangling link still counts as present.
    // "Not found" is tested before `ec`, because a missing path may set the error code too.
    const auto status = std::filesystem::symlink_status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) return true;
    if (ec) return false;
    std::filesystem::remove(path, ec);
    return !ec;
}

}  // namespace pellum::shell
