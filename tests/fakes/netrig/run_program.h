#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace pellum::netrig {

// Runs a program to its end (through the platform's process service); throws with
// its output when it cannot start or does not end within 30 s.
void run_program(const std::vector<std::string>& argv, const std::filesystem::path& log);

}  // namespace pellum::netrig
