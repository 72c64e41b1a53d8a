#pragma once
// Finding the browser and driver programs, and reading their versions.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pellum::webdriver {

// The first executable file called `name` (".exe" added on Windows) in the
// folders of the PATH environment variable, in their order.
std::optional<std::filesystem::path> find_on_path(std::string_view name);

// `name` as a program file of this system: ".exe" added on Windows.
std::string program_file_name(std::string_view name);

// `folder`/`name` (".exe" added on Windows) when that file exists.
std::optional<std::filesystem::path> find_in_folder(const std::filesystem::path& folder, std::string_view name);

// What `program --version` prints within a few seconds; none when it cannot be started.
std::optional<std::string> version_output(const std::filesystem::path& program);

// The browser's `--version` text the same way; none on Windows, where chrome.exe
// prints nothing and would open a window instead.
std::optional<std::string> browser_version_output(const std::filesystem::path& browser);

// The major version that `program --version` prints ("Chromium 156.0.8078.149"
// gives 156); none when it prints no version within a few seconds.
std::optional<int> major_version(const std::filesystem::path& program);

// The browser's major version from browser_version_output().
std::optional<int> browser_major_version(const std::filesystem::path& browser);

// The first number of the first "<digits>.<digits>" run in `text`.
std::optional<int> major_version_in(std::string_view text);

}  // namespace pellum::webdriver
