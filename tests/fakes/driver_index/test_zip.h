#pragma once
// Zip archives written with libzip, for the driver tests.

#include <filesystem>
#include <string>
#include <vector>

namespace pellum::fakes {

struct ZipEntry {
    std::string name;     // as stored: "chromedriver-linux64/chromedriver", "../evil"
    std::string content;
};

// Writes a deflated zip of `entries` to `file` and returns its bytes.
std::string write_zip(const std::filesystem::path& file, const std::vector<ZipEntry>& entries);

}  // namespace pellum::fakes
