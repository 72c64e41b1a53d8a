#pragma once

#include <filesystem>

namespace pellum::config {

// The absolute folder of the running program, whatever the working folder is.
std::filesystem::path get_app_path();

}  // namespace pellum::config
