#pragma once
// The parts of a downloaded slip's file name ("Januari 2025 - 2501ABC - NAMA.pdf"),
// as both recaps read them back.

#include <string>
#include <string_view>
#include <vector>

namespace pellum::modules {

// Every lower-case ".pdf" removed, then split at every " - "; parts are not trimmed.
std::vector<std::string> slip_name_parts(std::string_view nama_file);

// True when a name part is one of the portal's slip statuses (any letter case,
// blanks around it aside). The third part of a four-part name is the status only
// then: a counterparty's name may hold " - " itself.
bool is_slip_status(std::string_view part);

}  // namespace pellum::modules
