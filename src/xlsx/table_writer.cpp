#include "xlsx/table_writer.h"

#include "xlsx/write_error.h"

namespace pellum::xlsx {

void write_table(const Table& table, const std::filesystem::path& target, Existing existing,
                 const std::string& sheet_title) {
    Workbook workbook;
    Sheet& sheet = workbook.add_sheet(sheet_title);
    sheet.set_text_row(0, table.columns);
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        if (r + 1 >= 1048576) throw WriteError("Tabel melebihi jumlah baris satu lembar kerja.");
        sheet.set_text_row(static_cast<Row>(r + 1), table.rows[r]);
    }
    workbook.save(target, existing, TextStorage::inline_rows);
}

}  // namespace pellum::xlsx
