#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pellum::test {

// The program's own arguments after "--child", exactly as Windows split them.
std::optional<std::vector<std::wstring>> child_role();
// Plays the role and returns the exit code.
int play_child(const std::vector<std::wstring>& role);

// This test program, for starting it as a child.
std::filesystem::path test_program();

}  // namespace pellum::test
