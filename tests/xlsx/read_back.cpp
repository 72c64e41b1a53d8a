/*
 * Runs a Python script on a workbook and parses what it prints as JSON, throwing if the script
 * cannot start, fails or prints something else.
 */
#include "read_back.h"

#include <cstdio>
#include <stdexcept>
#include <string>

namespace pellum::test {

namespace {
std::string shell_quoted(const std::string& s) {
    std::string out = "'";
    // Each quote closes the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}
}  // namespace

nlohmann::json read_back_with_openpyxl(const std::filesystem::path& workbook) {
    const std::string command =
        "/usr/bin/python3 " + shell_quoted(PELLUM_READ_BACK_SCRIPT) + " " + shell_quoted(workbook.string());
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot start python3");
    std::string output;
    char buffer[65536];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    // The output is drained before this, so the script cannot block on a full pipe.
    if (pclose(pipe) != 0) throw std::runtime_error("openpyxl could not read " + workbook.string());
    return nlohmann::json::parse(output);
}

}  // namespace pellum::test
