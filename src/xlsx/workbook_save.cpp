// Writing a Workbook through libxlsxwriter. The library reports most failures
// only when the file is closed, so every return code is checked, that of
// workbook_close above all.

#include <xlsxwriter.h>

#include <utility>

#include "xlsx/workbook.h"
#include "xlsx/write_error.h"

namespace pellum::xlsx {

namespace {

namespace fs = std::filesystem;

// Masks first, so a value with bits above the low 24 still reaches the black test: 0xFF000000
// becomes 0 and then LXW_COLOR_BLACK, while 0xFF336699 becomes 0x336699.
lxw_color_t lxw_color(std::uint32_t rgb) {
    rgb &= 0xFFFFFF;
    return rgb == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : rgb;  // 0 means "unset" to the library
}

// Sets only what the style asks for, so an absent or empty field leaves the library's default in
// the format. Fill and font colours are optionals, which keeps a chosen black (0) distinct from no
// colour.
void apply(lxw_format* format, const CellStyle& style) {
    if (style.fill_rgb) {
        format_set_pattern(format, LXW_PATTERN_SOLID);
        // Both pattern colours get the same value, so the cell shows it whichever of the two a
        // solid pattern paints with.
        format_set_fg_color(format, lxw_color(*style.fill_rgb));
        format_set_bg_color(format, lxw_color(*style.fill_rgb));
    }
    if (!style.font_name.empty()) format_set_font_name(format, style.font_name.c_str());
    if (style.font_size > 0) format_set_font_size(format, style.font_size);
    if (style.bold) format_set_bold(format);
    if (style.font_rgb) format_set_font_color(format, lxw_color(*style.font_rgb));
    // format_set_align keeps horizontal and vertical alignment in separate fields, so the second
    // switch does not undo the first. general and bottom make no call, as they are the defaults.
    switch (style.horizontal) {
        case HorizontalAlign::general: break;
        case HorizontalAlign::left: format_set_align(format, LXW_ALIGN_LEFT); break;
        case HorizontalAlign::center: format_set_align(format, LXW_ALIGN_CENTER); break;
        case HorizontalAlign::right: format_set_align(format, LXW_ALIGN_RIGHT); break;
    }
    switch (style.vertical) {
        case VerticalAlign::bottom: break;
        case VerticalAlign::top: format_set_align(format, LXW_ALIGN_VERTICAL_TOP); break;
        case VerticalAlign::center: format_set_align(format, LXW_ALIGN_VERTICAL_CENTER); break;
    }
    if (style.thin_border) format_set_border(format, LXW_BORDER_THIN);
    if (!style.number_format.empty()) format_set_num_format(format, style.number_format.c_str());
}

// Turns a library return code into an exception, which lets OpenWorkbook free the handle on the
// way out.
void check(lxw_error err) {
    if (err != LXW_NO_ERROR) throw WriteError(lxw_strerror(err));
}

// Frees the library's workbook when writing stops half-way; nothing is saved then.
struct OpenWorkbook {
    lxw_workbook* handle;
    ~OpenWorkbook() {
        if (handle) lxw_workbook_free(handle);
    }
};

void write_sheet(lxw_workbook* wb, lxw_worksheet* ws, const Sheet& sheet) {
    // Keeps the order of sheet.styles(), because a cell names its style by index into this list.
    // The formats belong to the workbook and are not freed here.
    std::vector<lxw_format*> formats;
    for (const auto& style : sheet.styles()) {
        lxw_format* format = workbook_add_format(wb);
        if (!format) throw WriteError(lxw_strerror(LXW_ERROR_MEMORY_MALLOC_FAILED));
        apply(format, style);
        formats.push_back(format);
    }
    for (const auto& [column, width] : sheet.column_widths()) {
        check(worksheet_set_column(ws, column, column, width, nullptr));
    }
    const auto& rows = sheet.rows();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const Sheet::Cell& cell = rows[r][c];
            // A negative style means no format. Any other value must be below the number of
            // styles, since the index is not checked.
            lxw_format* format = cell.style >= 0 ? formats[static_cast<std::size_t>(cell.style)] : nullptr;
            const auto row = static_cast<lxw_row_t>(r);
            const auto col = static_cast<lxw_col_t>(c);
            // An empty string fails this test and the one for a number, so it ends in the last
            // branch: a blank cell if it has a style, nothing at all if not. That keeps fills and
            // borders on cells without a value.
            if (const auto* text = std::get_if<std::string>(&cell.value); text && !text->empty()) {
                check(worksheet_write_string(ws, row, col, text->c_str(), format));
            } else if (const auto* number = std::get_if<double>(&cell.value)) {
                check(worksheet_write_number(ws, row, col, *number, format));
            } else if (format) {
                check(worksheet_write_blank(ws, row, col, format));
            }
        }
    }
}

void write_file(const Workbook& workbook, const fs::path& file) {
    // the library takes UTF-8 file names on every system
    const std::u8string name = file.u8string();
    OpenWorkbook wb{workbook_new(reinterpret_cast<const char*>(name.c_str()))};
    if (!wb.handle) throw WriteError(lxw_strerror(LXW_ERROR_MEMORY_MALLOC_FAILED));
    for (const Sheet& sheet : workbook.sheets()) {
        // Runs before the sheet is added so that a bad or duplicate title is reported with its own
        // message; a null worksheet after that is taken for lack of memory.
        check(workbook_validate_sheet_name(wb.handle, sheet.title().c_str()));
        lxw_worksheet* ws = workbook_add_worksheet(wb.handle, sheet.title().c_str());
        if (!ws) throw WriteError(lxw_strerror(LXW_ERROR_MEMORY_MALLOC_FAILED));
        write_sheet(wb.handle, ws, sheet);
    }
    // workbook_close frees the workbook whatever it answers
    const lxw_error closed = workbook_close(std::exchange(wb.handle, nullptr));
    // Checked only after the handle was set to null, so a throw here does not make OpenWorkbook
    // free the workbook a second time.
    check(closed);
}

}  // namespace

void Workbook::save(const fs::path& target, Existing existing) const {
    // The writing is handed over as a callback, so write_file works on whatever path it is given
    // and knows nothing of target or existing.
    write_then_move(target, existing, [this](const fs::path& file) { write_file(*this, file); });
}

}  // namespace pellum::xlsx
