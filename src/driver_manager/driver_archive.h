#pragma once
// The driver program out of a downloaded zip. Internal to driver_manager.

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace pellum::driver_manager {

// Writes the archive's one entry named `file_name` (in any folder of it) to
// `target`; nothing else of the archive is written. Throws DriverManagerError when
// the archive cannot be read, holds an entry whose path would leave the folder it
// is unpacked into, or holds no such entry or more than one, or when the driver
// unpacks to more than `max_bytes`; a driver that cannot be unpacked whole
// leaves no file at `target`.
void unpack_driver(const std::filesystem::path& archive, std::string_view file_name,
                   const std::filesystem::path& target, std::uint64_t max_bytes);

}  // namespace pellum::driver_manager
