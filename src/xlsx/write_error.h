#pragma once

#include <stdexcept>
#include <string>
#include <system_error>

namespace pellum::xlsx {

// A workbook could not be written. code() is std::errc::file_exists when the
// save was told never to replace a file and one stood at the target.
class WriteError : public std::runtime_error {
public:
    explicit WriteError(const std::string& message, std::error_code code = {})
        : std::runtime_error(message), code_(code) {}
    std::error_code code() const { return code_; }

private:
    std::error_code code_;
};

}  // namespace pellum::xlsx
