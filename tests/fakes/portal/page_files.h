#pragma once
// The fake portal's pages on disk: which file a path shows, and the file's text
// with the current state filled in.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace pellum::fakes {

class PageFiles {
public:
    explicit PageFiles(std::filesystem::path folder);

    // The hand-written page for a portal path: its entry in routes.json; none
    // for a path that routes.json leaves to the application.
    std::optional<std::filesystem::path> page_for(std::string_view path) const;
    // A file of the folder by name (for /static/); none outside the folder.
    std::optional<std::filesystem::path> static_file(std::string_view name) const;

    // The page's text with __PORTAL_STATE__ replaced by the state as JSON.
    static std::string render(const std::filesystem::path& page, const nlohmann::json& state);
    static std::string read(const std::filesystem::path& file);
    static std::string content_type(const std::filesystem::path& file);

private:
    std::filesystem::path folder_;
};

}  // namespace pellum::fakes
