#pragma once
// How this system finds a program by name: the character between the folders of
// PATH, and the ending a program's file name carries.

#include <string_view>

namespace pellum::platform {

char path_list_separator();
std::string_view program_file_suffix();

}  // namespace pellum::platform
