#pragma once
// How a written cell looks. Everything left at its default keeps the
// spreadsheet's own default (Calibri 11, General, no fill, no border).

#include <cstdint>
#include <optional>
#include <string>

namespace pellum::xlsx {

enum class HorizontalAlign { general, left, center, right };
enum class VerticalAlign { bottom, top, center };

struct CellStyle {
    std::optional<std::uint32_t> fill_rgb;  // solid fill, 0xRRGGBB
    std::string font_name;                  // empty: the default font
    double font_size = 0;                   // 0: the default size
    bool bold = false;
    std::optional<std::uint32_t> font_rgb;  // 0xRRGGBB
    HorizontalAlign horizontal = HorizontalAlign::general;
    VerticalAlign vertical = VerticalAlign::bottom;
    bool thin_border = false;  // on all four sides
    std::string number_format;  // "@" keeps what is typed as text; empty: General

    bool operator==(const CellStyle&) const = default;
};

}  // namespace pellum::xlsx
