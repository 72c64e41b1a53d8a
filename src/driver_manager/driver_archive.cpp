#include "driver_manager/driver_archive.h"

#include <zip.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "driver_manager/driver_manager_error.h"

namespace pellum::driver_manager {
namespace {

using Archive = std::unique_ptr<zip_t, decltype(&zip_discard)>;
using Entry = std::unique_ptr<zip_file_t, decltype(&zip_fclose)>;

// Absolute paths, drive letters and ".." segments lead out of the target folder;
// both slashes count, as an unpacker on Windows reads them.
bool leaves_folder(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\') return true;
    // A colon in second place marks a drive, with or without a slash after it, as in "C:x".
    if (name.size() >= 2 && name[1] == ':') return true;
    std::size_t start = 0;
    // Whole segments are compared, so "a/../b" is refused while "a..b" passes. A start equal to
    // the size is still valid: "a/" ends with one empty segment.
    while (start <= name.size()) {
        const auto end = name.find_first_of("/\\", start);
        const auto segment = name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (segment == "..") return true;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return false;
}

std::string_view base_name(std::string_view name) {
    const auto slash = name.find_last_of("/\\");
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

Archive open_archive(const std::filesystem::path& file) {
    int error = 0;
    // ZIP_CHECKCONS makes libzip run extra consistency checks and refuse an archive that fails
    // them.
    zip_t* archive = zip_open(file.string().c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive) throw DriverManagerError("the driver archive is not a readable zip (libzip error " +
                                           std::to_string(error) + ")");
    // The archive is only read, so it is released with zip_discard, which writes nothing back.
    return Archive(archive, &zip_discard);
}

zip_uint64_t driver_entry(zip_t* archive, std::string_view file_name) {
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    std::optional<zip_uint64_t> found;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
        if (!raw) throw DriverManagerError("the driver archive has an entry without a name");
        const std::string_view name(raw);
        // This runs before the name comparison, so one such path rejects the archive even when it
        // belongs to another entry.
        if (leaves_folder(name))
            throw DriverManagerError("the driver archive has an entry outside its folder: " + std::string(name));
        // Only the last part of the path counts: "folder/chromedriver" matches "chromedriver". The
        // comparison is case-sensitive.
        if (base_name(name) != file_name) continue;
        // The loop goes on after a match to detect a second one, as nothing would tell which of
        // the two is right.
        if (found) throw DriverManagerError("the driver archive holds " + std::string(file_name) + " twice");
        found = static_cast<zip_uint64_t>(i);
    }
    if (!found) throw DriverManagerError("the driver archive holds no " + std::string(file_name));
    return *found;
}

void copy_entry(zip_t* archive, zip_uint64_t index, const std::filesystem::path& target, std::uint64_t max_bytes) {
    Entry entry(zip_fopen_index(archive, index, 0), &zip_fclose);
    if (!entry) throw DriverManagerError("the driver in the archive cannot be opened: " +
                                         std::string(zip_strerror(archive)));
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out) throw DriverManagerError("the driver cannot be written to " + target.string());
    char buffer[1 << 16];
    std::uint64_t written = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(entry.get(), buffer, sizeof buffer);
        if (n < 0) throw DriverManagerError("the driver in the archive is damaged");
        if (n == 0) break;
        written += static_cast<std::uint64_t>(n);
        // counted as it comes: the size an entry declares may lie
        if (written > max_bytes)
            throw DriverManagerError("the driver in the archive unpacks to more than " +
                                     std::to_string(max_bytes >> 20) + " MiB");
        out.write(buffer, static_cast<std::streamsize>(n));
    }
    out.close();
    if (!out) throw DriverManagerError("the driver cannot be written to " + target.string());
}

}  // namespace

void unpack_driver(const std::filesystem::path& archive, std::string_view file_name,
                   const std::filesystem::path& target, std::uint64_t max_bytes) {
    const Archive zip = open_archive(archive);
    const auto entry = driver_entry(zip.get(), file_name);
    try {
        copy_entry(zip.get(), entry, target, max_bytes);
    } catch (...) {
        std::error_code ec;
        std::filesystem::remove(target, ec);
        throw;
    }
}

}  // namespace pellum::driver_manager
