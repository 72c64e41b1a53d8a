/*
 * Wraps Win32 and standard library file calls: a rename that will not overwrite, a whole-file
 * read, a flushed write of a new file, and the limits on names. Failed system calls come back as
 * values, either a std::error_code or a state in StoredFile. The functions share no state and can
 * be called in any order.
 */
#include "platform/files.h"

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/windows/win32_error.h"

namespace pellum::platform {

std::error_code rename_no_replace(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Without MOVEFILE_REPLACE_EXISTING the move fails on an existing target, atomically.
    if (MoveFileExW(from.c_str(), to.c_str(), 0)) return {};
    return win::win32_error(GetLastError());
}

StoredFile read_stored_file(const std::filesystem::path& file) {
    StoredFile stored;
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    // A library may set ec for a missing file as well, so absence is tested first; the other order
    // would report it as failed. The state then keeps its default.
    if (status.type() == std::filesystem::file_type::not_found) return stored;
    if (ec) {
        stored.state = StoredFile::State::failed;
        return stored;
    }
    if (status.type() != std::filesystem::file_type::regular) {
        stored.state = StoredFile::State::not_regular;
        return stored;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    if (!in || !(text << in.rdbuf())) {
        stored.state = StoredFile::State::failed;
        return stored;
    }
    stored.state = StoredFile::State::read;
    stored.bytes = text.str();
    return stored;
}

// CREATE_NEW makes an existing file an error instead of truncating it. A failure after that point
// leaves the new file on disk, with whatever was written.
std::error_code write_new_file_flushed(const std::filesystem::path& file, std::string_view bytes) {
    const HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return win::win32_error(GetLastError());
    DWORD error = 0;
    for (std::size_t done = 0; done < bytes.size() && !error;) {
        // At most 1 MiB goes into each call, so the cast to DWORD cannot truncate: 2.5 MiB takes
        // writes of 1, 1 and 0.5 MiB if each is complete.
        const DWORD part = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
        DWORD written = 0;
        if (!WriteFile(h, bytes.data() + done, part, &written, nullptr)) error = GetLastError();
        else if (written == 0) error = ERROR_WRITE_FAULT;
        // A short write is no error; the next round continues from the first unwritten byte.
        done += written;
    }
    if (!error && !FlushFileBuffers(h)) error = GetLastError();
    // The handle is closed on every path, but an earlier error is kept because it is the cause.
    if (!CloseHandle(h) && !error) error = GetLastError();
    return error ? win::win32_error(error) : std::error_code();
}

PathLimits path_limits() {
    // A name of 255 units, a whole path within MAX_PATH (less its terminating zero):
    // longer ones need the long-path opt-in that neither we nor the browser have.
    constexpr auto any = std::numeric_limits<std::size_t>::max();
    // MAX_PATH is 260, which leaves 259 units for the path.
    return {any, 255, any, MAX_PATH - 1};
}

bool file_names_ignore_case() { return true; }

}  // namespace pellum::platform
