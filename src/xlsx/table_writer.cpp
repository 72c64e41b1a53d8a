/*
 * Writes a table as a workbook file with one sheet. The table is checked against the sheet's
 * limits first, so that an oversized one fails before any file is begun; then the fixed parts and
 * the streamed worksheet go into a zip archive through write_then_move.
 */
#include "xlsx/table_writer.h"

#include "xlsx/cell_text_xml.h"
#include "xlsx/table_package_parts.h"
#include "xlsx/table_sheet_xml.h"
#include "xlsx/write_error.h"
#include "xlsx/zip_writer.h"

namespace pellum::xlsx {

namespace {

constexpr std::size_t kMaxRows = 1048576;
constexpr std::size_t kMaxColumns = 16384;

void check_row_fits(const std::vector<std::string>& texts) {
    if (texts.size() > kMaxColumns) throw WriteError("Kolom di luar batas lembar kerja.");
}

void check_texts_fit(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
        // only a text of more bytes than the limit can hold more characters
        if (text.size() > kMaxCellCharacters && utf8_length(text) > kMaxCellCharacters) {
            throw WriteError("String exceeds Excel's limit of 32,767 characters.");
        }
    }
}

// Every failure the sheet could meet while written, found before anything is.
void check_fits_one_sheet(const Table& table) {
    check_row_fits(table.columns);
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        // Row 1 belongs to the column names, which leaves room for 1048575 data rows; the row at
        // index 1048575 is refused.
        if (r + 1 >= kMaxRows) throw WriteError("Tabel melebihi jumlah baris satu lembar kerja.");
        check_row_fits(table.rows[r]);
    }
    check_texts_fit(table.columns);
    for (const auto& row : table.rows) check_texts_fit(row);
}

}  // namespace

void write_table(const Table& table, const std::filesystem::path& target, Existing existing) {
    check_fits_one_sheet(table);
    write_then_move(target, existing, [&](const std::filesystem::path& file) {
        ZipWriter zip(file);
        for (const auto& part : table_package::kFixedParts) zip.add(part.name, part.content);
        TableSheetXml sheet(table);
        zip.add(table_package::kSheetPart, sheet);
        // Closed inside the callback, so the archive is finished when write_then_move gets control
        // back.
        zip.close();
    });
}

}  // namespace pellum::xlsx
