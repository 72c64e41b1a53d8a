/*
 * Turns a request path into a file directly inside the build folder, or into none, so that the
 * caller can fall back to the index page.
 */
#include "portal/app_files.h"

namespace pellum::fakes {

AppFiles::AppFiles(std::filesystem::path dist) : dist_(std::move(dist)) {}

std::optional<std::filesystem::path> AppFiles::asset(std::string_view path) const {
    if (path.size() < 2 || path.front() != '/') return std::nullopt;
    const auto name = path.substr(1);
    if (name.find('/') != std::string_view::npos || name.find("..") != std::string_view::npos) return std::nullopt;
    auto file = dist_ / std::string(name);
    // The index page is refused here because it has to go out with the state filled in.
    if (file.filename() == "index.html" || !std::filesystem::is_regular_file(file)) return std::nullopt;
    return file;
}

std::filesystem::path AppFiles::index() const { return dist_ / "index.html"; }

}  // namespace pellum::fakes
