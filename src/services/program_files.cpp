#include "services/program_files.h"

#include <system_error>
#include <utility>
#include <vector>

#include "config/app_path.h"
#include "platform/folders.h"

namespace pellum::services {
namespace {

std::filesystem::path program_folder() {
    const auto exe = platform::program_file();
    return exe ? std::filesystem::absolute(*exe).parent_path() : std::filesystem::path();
}

// In order: the folder of our own code (the program folder: it is linked into the
// program), the program folder, its _internal folder, get_app_path(), the working
// folder. A one-file build with an unpack folder does not exist here.
std::vector<std::filesystem::path> candidate_folders() {
    const auto exe_folder = program_folder();
    std::vector<std::filesystem::path> folders{exe_folder, exe_folder};
    if (!exe_folder.empty()) folders.push_back(exe_folder / "_internal");
    folders.push_back(config::get_app_path());
    // The working folder is only a last place to look; one that has been deleted
    // (the program started from it) is skipped.
    std::error_code ec;
    auto working = std::filesystem::current_path(ec);
    if (!ec) folders.push_back(std::move(working));
    return folders;
}

}  // namespace

std::optional<std::filesystem::path> find_program_file(std::initializer_list<std::string_view> names) {
    for (const auto& folder : candidate_folders()) {
        if (folder.empty()) continue;
        for (auto name : names) {
            const auto candidate = folder / name;
            std::error_code ec;
            if (std::filesystem::exists(candidate, ec)) return std::filesystem::absolute(candidate);
        }
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> get_app_icon_path() { return find_program_file({"Icon.ico", "icon.ico"}); }

}  // namespace pellum::services
