#pragma once
// The parts of an .xlsx package (a zip archive) held in memory, unpacked as they are read.

#include <optional>
#include <string>
#include <string_view>

#include "xlsx/package_parts.h"

struct zip;

namespace pellum::xlsx {

class ZipPackage final : public PackageParts {
public:
    // Throws ReadError when the bytes are not a zip archive.
    explicit ZipPackage(std::string bytes);
    ~ZipPackage();
    ZipPackage(const ZipPackage&) = delete;
    ZipPackage& operator=(const ZipPackage&) = delete;

    // Part names compare without regard to case, as the package format wants;
    // a part with bad compression or checksum, or one that unpacks out of all
    // proportion to its packed size, is a ReadError.
    bool stream(std::string_view part_name, const Consumer& consume) const override;
    std::optional<std::uint64_t> packed_size() const override { return bytes_.size(); }

private:
    std::string bytes_;
    ::zip* archive_ = nullptr;
};

}  // namespace pellum::xlsx
