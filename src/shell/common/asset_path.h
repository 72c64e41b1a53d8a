#pragma once
// Files that ship with the program (logo, user guide), found the way the program
// files are, and the logo as a data address for the page.

#include <filesystem>
#include <string_view>

namespace pellum::shell {

// The first program folder that holds `filename` (made absolute); when none does,
// `filename` in the program's own folder, which then does not exist.
std::filesystem::path get_asset_path(std::string_view filename);

// "data:image/png;base64,..." of the whole file; empty when it is missing or unreadable.
std::string get_image_data_uri(std::string_view filename);

}  // namespace pellum::shell
