/*
 * Derives the program's folder from its executable, giving an empty path when that is unknown.
 */
#include "config/app_path.h"

#include "platform/folders.h"

namespace pellum::config {

std::filesystem::path get_app_path() {
    const auto exe = platform::program_file();
    return exe ? std::filesystem::absolute(*exe).parent_path() : std::filesystem::path();
}

}  // namespace pellum::config
