#include "shell/common/asset_path.h"

#include <exception>
#include <fstream>
#include <iterator>

#include "platform/folders.h"
#include "services/program_files.h"
#include "settings/base64.h"

namespace pellum::shell {

std::filesystem::path get_asset_path(std::string_view filename) {
    if (auto found = services::find_program_file({filename})) return *found;
    const auto exe = platform::program_file();
    // When the program's own path is unknown the folder stays empty, and the result is the bare
    // relative name.
    const auto resource_folder = exe ? std::filesystem::absolute(*exe).parent_path() : std::filesystem::path();
    return resource_folder / filename;
}

std::string get_image_data_uri(std::string_view filename) {
    const auto path = get_asset_path(filename);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return {};
    // A logo that cannot be read leaves the page without one; it never stops the start.
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in.is_open()) return {};
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) return {};
        return "data:image/png;base64," + settings::base64_encode(bytes);
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace pellum::shell
