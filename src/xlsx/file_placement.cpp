/*
 * Saves in two steps, first to a partial file, then by a rename, so the target is touched only
 * after `write` has returned without throwing.
 */
#include "xlsx/file_placement.h"

#include <random>
#include <sstream>

#include "platform/files.h"
#include "xlsx/write_error.h"

namespace pellum::xlsx {

namespace {

namespace fs = std::filesystem;

fs::path partial_path_beside(const fs::path& target) {
    std::random_device random;
    std::ostringstream name;
    name << '.' << target.filename().string() << '.' << std::hex << random() << random() << ".partial";
    // The same folder as the target, so that the rename need not cross file systems.
    return target.parent_path() / name.str();
}

}  // namespace

void write_then_move(const fs::path& target, Existing existing, const std::function<void(const fs::path&)>& write) {
    const fs::path partial = partial_path_beside(target);
    try {
        write(partial);
    } catch (...) {
        std::error_code ignored;
        // The error_code overload does not throw when the removal fails, so the caller still gets
        // the original exception.
        fs::remove(partial, ignored);
        throw;
    }
    std::error_code ec;
    if (existing == Existing::keep) {
        ec = platform::rename_no_replace(partial, target);
    } else {
        fs::rename(partial, target, ec);
    }
    if (ec) {
        std::error_code ignored;
        fs::remove(partial, ignored);
        if (ec == std::errc::file_exists) throw WriteError("File sudah ada: " + target.string(), ec);
        throw WriteError("Gagal menyimpan " + target.string() + ": " + ec.message(), ec);
    }
}

}  // namespace pellum::xlsx
