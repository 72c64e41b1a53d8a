#pragma once

#include <filesystem>

namespace pellum::platform {

// True while some process of this user holds the file open, as a browser holds
// a download it is still writing. A file that cannot be examined counts as in use.
bool file_in_use(const std::filesystem::path& file);

}  // namespace pellum::platform
