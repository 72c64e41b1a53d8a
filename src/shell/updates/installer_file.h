#pragma once
// Where the downloaded installer lies and what it must look like before it is run.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace pellum::shell {

// Smaller than this, a download is taken for a broken transfer.
inline constexpr std::uintmax_t MIN_INSTALLER_BYTES = 5242880;

// The letters, digits, ".", "_" and "-" of `version`, in order; "latest" when empty.
std::string safe_ver(std::string_view version);

struct InstallerPaths {
    std::filesystem::path final_path;  // Setup_Pellum_by_Dravo_v{safe_ver}.exe
    std::filesystem::path part_path;   // the same name followed by ".part"
};
InstallerPaths installer_paths(const std::filesystem::path& folder, std::string_view safe_version);

// The name used when an older installer of the same name cannot be deleted.
std::filesystem::path timestamped_installer_path(const std::filesystem::path& folder, std::string_view safe_version,
                                                 long long unix_seconds);

// Throws std::runtime_error with the user's message when the file is missing, shorter
// than MIN_INSTALLER_BYTES or does not start with "MZ" (a Windows program).
void check_installer_file(const std::filesystem::path& path);

// Deletes `path` when it exists; true when nothing stands there afterwards. Never throws.
bool remove_if_present(const std::filesystem::path& path) noexcept;

}  // namespace pellum::shell
