/*
 * Builds the credit workbooks from a short description of each. Both public functions hand a
 * TemplateSpec to one writer, which takes the header texts from the configured REQUIRED_COLUMNS,
 * fills in the example rows, formats the sheet and saves it. The path is used only by the final
 * save, after the whole book has been built in memory.
 */
#include "services/credit_templates.h"

#include <array>
#include <vector>

#include "config/settings.h"
#include "xlsx/workbook.h"

namespace pellum::services {

namespace {

struct TemplateSpec {
    const char* sheet_title;
    // The writer indexes a row by column number, so REQUIRED_COLUMNS may hold at most six names.
    std::vector<std::array<const char*, 6>> example_rows;
    const char* note_h3;  // none: no note
    double column_width;
};

xlsx::CellStyle header_style() {
    xlsx::CellStyle s;
    s.fill_rgb = 0x0F2B5C;
    s.font_name = "Calibri";
    s.font_size = 11;
    s.bold = true;
    s.font_rgb = 0xFFFFFF;
    s.horizontal = xlsx::HorizontalAlign::center;
    s.vertical = xlsx::VerticalAlign::center;
    s.number_format = "@";
    return s;
}

std::filesystem::path write_template(const std::filesystem::path& filepath, const TemplateSpec& spec) {
    const auto& columns = config::settings().REQUIRED_COLUMNS;
    xlsx::Workbook book;
    xlsx::Sheet& sheet = book.add_sheet(spec.sheet_title);
    for (xlsx::Column c = 0; c < columns.size(); ++c) sheet.set_text(0, c, columns[c]);
    for (std::size_t r = 0; r < spec.example_rows.size(); ++r) {
        for (xlsx::Column c = 0; c < columns.size(); ++c) {
            // Row 0 holds the header, so example r goes to row r + 1.
            sheet.set_text(static_cast<xlsx::Row>(r + 1), c, spec.example_rows[r][c]);
        }
    }
    // Counted from zero, row 2 and column 7 are cell H3, clear of the columns A to F.
    if (spec.note_h3) sheet.set_text(2, 7, spec.note_h3);

    // The header's own look; every cell of the block A1:F100 keeps what is typed as text.
    xlsx::CellStyle text;
    // As text, 01002600000012345 keeps its leading zero and all 17 digits; a spreadsheet number
    // would drop the zero and round after 15 digits.
    text.number_format = "@";
    for (xlsx::Column c = 0; c < columns.size(); ++c) {
        sheet.set_style(0, c, header_style());
        sheet.set_column_width(c, spec.column_width);
        // Rows 1 to 99 counted from zero are sheet rows 2 to 100.
        for (xlsx::Row r = 1; r < 100; ++r) sheet.set_style(r, c, text);
    }
    book.save(filepath);
    return filepath;
}

}  // namespace

std::filesystem::path generate_template_excel_faktur(const std::filesystem::path& filepath) {
    return write_template(filepath, {"Data Kredit Faktur",
                                     {{"TestMode", "Januari", "2025", "Januari", "2026", "Kredit"},
                                      {"01002600000012345", "Juni", "2026", "Juli", "2026", "Kredit"}},
                                     "<<Penting: isi mulai dari baris kedua! Format teks tanpa spasi/strip.",
                                     22});
}

std::filesystem::path generate_template_excel_doklain(const std::filesystem::path& filepath) {
    return write_template(filepath, {"Data Kredit Dokumen Lain",
                                     {{"012.345-26.67891234", "Juni", "2026", "Juli", "2026", "Kredit"}},
                                     nullptr,
                                     24});
}

}  // namespace pellum::services
