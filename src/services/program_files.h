#pragma once
// Files that ship beside the program: the icon, the logo, the user guide.

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace pellum::services {

// The first of `names` found in the program's candidate folders, folder by folder
// in their fixed order; made absolute. None when no folder holds one.
std::optional<std::filesystem::path> find_program_file(std::initializer_list<std::string_view> names);

// "Icon.ico", then "icon.ico".
std::optional<std::filesystem::path> get_app_icon_path();

}  // namespace pellum::services
