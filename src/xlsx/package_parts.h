#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace pellum::xlsx {

// Where the parts of a package come from: a zip archive, or in tests and
// fuzzing, parts given directly.
class PackageParts {
public:
    using Consumer = std::function<void(std::string_view piece)>;

    virtual ~PackageParts() = default;
    // Hands the part's bytes to `consume` piece by piece, in order; false when
    // there is no such part. Throws ReadError when the part exists but cannot be
    // read whole; what `consume` throws passes through.
    virtual bool stream(std::string_view part_name, const Consumer& consume) const = 0;

    // The whole part, for the small ones; none when there is no such part.
    // Throws ReadError as `stream` does, and for a part too big to hold whole.
    std::optional<std::string> read(std::string_view part_name) const;

    // Bytes of the file the parts were unpacked from; none for parts given directly.
    virtual std::optional<std::uint64_t> packed_size() const { return std::nullopt; }
};

}  // namespace pellum::xlsx
