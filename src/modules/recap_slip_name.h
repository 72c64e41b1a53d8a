#pragma once
// The parts of a downloaded slip's file name ("Januari 2025 - 2501ABC - NAMA.pdf"),
// as both recaps read them back.

#include <string>
#include <string_view>
#include <vector>

namespace pellum::modules {

// Every lower-case ".pdf" removed, then split at every " - "; parts are not trimmed.
std::vector<std::string> slip_name_parts(std::string_view nama_file);

}  // namespace pellum::modules
