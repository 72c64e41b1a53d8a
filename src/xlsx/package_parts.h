#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pellum::xlsx {

// Where the parts of a package come from: a zip archive, or in tests and
// fuzzing, parts given directly.
class PackageParts {
public:
    virtual ~PackageParts() = default;
    // The part's bytes, or none when there is no such part. Throws ReadError
    // when the part exists but cannot be read whole.
    virtual std::optional<std::string> read(std::string_view part_name) const = 0;
};

}  // namespace pellum::xlsx
