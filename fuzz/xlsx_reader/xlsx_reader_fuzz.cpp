// Any bytes given as a workbook: the reader answers with a table or a ReadError,
// never a crash, a hang or another exception.
//
// Input starting with "PK" is read as a zip file. Any other input is split at
// 0x01 bytes into the parts of a one-sheet package, so that mutations reach the
// XML readers without first having to keep a zip checksum right; those parts are
// handed out in small pieces, so that every place a piece may end is tried.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "xlsx/package_parts.h"
#include "xlsx/read_error.h"
#include "xlsx/workbook_reader.h"

namespace {

constexpr std::array<std::string_view, 6> kPartNames = {
    "_rels/.rels",           "xl/workbook.xml",      "xl/_rels/workbook.xml.rels",
    "xl/worksheets/sheet1.xml", "xl/sharedStrings.xml", "xl/styles.xml"};

constexpr std::size_t kPieceSize = 7;

class SplitParts final : public pellum::xlsx::PackageParts {
public:
    explicit SplitParts(std::string_view input) {
        for (std::string_view name : kPartNames) {
            const std::size_t end = input.find('\x01');
            parts_.emplace(name, std::string(input.substr(0, end)));
            if (end == std::string_view::npos) break;
            input.remove_prefix(end + 1);
        }
    }
    bool stream(std::string_view part_name, const Consumer& consume) const override {
        const auto found = parts_.find(std::string(part_name));
        if (found == parts_.end()) return false;
        const std::string_view part = found->second;
        for (std::size_t at = 0; at < part.size(); at += kPieceSize) consume(part.substr(at, kPieceSize));
        return true;
    }

private:
    std::map<std::string, std::string> parts_;
};

void touch_every_cell(const pellum::xlsx::Table& table) {
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        for (std::size_t c = 0; c < table.columns.size(); ++c) (void)table.cell(r, c);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    try {
        if (input.substr(0, 2) == "PK") {
            touch_every_cell(pellum::xlsx::read_first_sheet_of_bytes(std::string(input)));
        } else {
            touch_every_cell(pellum::xlsx::read_first_sheet_of_package(SplitParts(input)));
        }
    } catch (const pellum::xlsx::ReadError&) {
    }
    return 0;
}
