/*
 * Maps paths to page files through routes.json, checks file names before they become paths, and
 * reads pages and fills in the state. The lookups answer with none for an unknown path or name,
 * whereas read() throws when a file cannot be opened. Only the folder is kept between calls, so an
 * edited file shows on the next request.
 */
#include "portal/page_files.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace pellum::fakes {

PageFiles::PageFiles(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::optional<std::filesystem::path> PageFiles::page_for(std::string_view path) const {
    // Read each time, so that routes can change while a runner serves.
    const auto routes = nlohmann::json::parse(read(folder_ / "routes.json"));
    const std::string key(path);
    if (routes.contains(key)) return folder_ / routes.at(key).get<std::string>();
    return std::nullopt;
}

std::optional<std::filesystem::path> PageFiles::static_file(std::string_view name) const {
    // Names are refused by their text alone, before the disk is touched, so even "a..b.css" gives
    // none.
    if (name.empty() || name.find('/') != std::string_view::npos || name.find("..") != std::string_view::npos)
        return std::nullopt;
    auto file = folder_ / std::string(name);
    if (!std::filesystem::is_regular_file(file)) return std::nullopt;
    return file;
}

std::string PageFiles::render(const std::filesystem::path& page, const nlohmann::json& state) {
    std::string text = read(page);
    std::string json = state.dump();
    // "</script>" inside a value must not end the page's script element.
    for (std::size_t at = json.find("</"); at != std::string::npos; at = json.find("</", at + 3))
        json.replace(at, 2, "<\\/");
    const std::string marker = "__PORTAL_STATE__";
    // The search continues behind the inserted text. A state value that contains the marker itself
    // is thus left alone, where a search from the same place could go on forever.
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + json.size()))
        text.replace(at, marker.size(), json);
    return text;
}

std::string PageFiles::read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("fake portal: cannot read " + file.string());
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The comparison is case-sensitive: "logo.png" gives image/png, "logo.PNG" the general type at the
// end.
std::string PageFiles::content_type(const std::filesystem::path& file) {
    const auto ext = file.extension().string();
    if (ext == ".html") return "text/html; charset=utf-8";
    if (ext == ".js") return "text/javascript; charset=utf-8";
    if (ext == ".css") return "text/css; charset=utf-8";
    if (ext == ".json") return "application/json";
    if (ext == ".svg") return "image/svg+xml";
    if (ext == ".png") return "image/png";
    if (ext == ".woff2") return "font/woff2";
    if (ext == ".woff") return "font/woff";
    if (ext == ".ttf") return "font/ttf";
    if (ext == ".eot") return "application/vnd.ms-fontobject";
    return "application/octet-stream";
}

}  // namespace pellum::fakes
