#include "xlsx/package_parts.h"

#include "xlsx/read_error.h"

namespace pellum::xlsx {

namespace {
// Parts read whole (workbook, relationships, styles) are small in any real
// workbook; the sheet and the shared strings are read as streams instead.
constexpr std::size_t kMaxWholePartBytes = 32u << 20;
}  // namespace

std::optional<std::string> PackageParts::read(std::string_view part_name) const {
    std::string out;
    const bool found = stream(part_name, [&](std::string_view piece) {
        if (out.size() + piece.size() > kMaxWholePartBytes) {
            throw ReadError("Workbook rusak: bagian " + std::string(part_name) + " terlalu besar.");
        }
        out.append(piece);
    });
    if (!found) return std::nullopt;
    return out;
}

}  // namespace pellum::xlsx
