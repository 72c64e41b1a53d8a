#pragma once

#include <stdexcept>
#include <string>

namespace pellum::xlsx {

// A workbook could not be read: missing, locked, not an .xlsx file, or damaged.
// The message says which, in words the user can act on.
class ReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace pellum::xlsx
