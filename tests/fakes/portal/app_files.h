#pragma once
// The portal's pages as the built Angular application: its index page for every
// portal path (the application's router picks the page), and the files the build
// put beside it (scripts, styles, fonts).

#include <filesystem>
#include <optional>
#include <string_view>

namespace pellum::fakes {

class AppFiles {
public:
    explicit AppFiles(std::filesystem::path dist);

    // A file of the build for a request path such as "/main.js"; none for a
    // path that names no file at the top of the build.
    std::optional<std::filesystem::path> asset(std::string_view path) const;
    std::filesystem::path index() const;

private:
    std::filesystem::path dist_;
};

}  // namespace pellum::fakes
