#pragma once
// A table's only worksheet as XML, made row by row while the package is written:
// the column names in row 1, the data rows below, every cell an inline text, no
// styles. Internal to xlsx.

#include <string>
#include <vector>

#include "xlsx/table.h"
#include "xlsx/workbook.h"
#include "xlsx/zip_writer.h"

namespace pellum::xlsx {

class TableSheetXml final : public PartStream {
public:
    // The table must outlive the stream and fit a sheet (see write_table).
    explicit TableSheetXml(const Table& table);

    void restart() override;
    std::size_t read(char* out, std::size_t size) override;

private:
    // Appends the next piece (the opening, a row or the closing); false after the closing.
    bool append_next();
    void append_row(Row row, const std::vector<std::string>& texts);
    const std::string& letters(std::size_t column);

    const Table& table_;
    std::vector<std::string> letters_;
    std::string pending_;
    std::size_t pending_start_ = 0;
    std::size_t next_row_ = 0;  // 0: not opened yet, 1: the column names, 2 on: data rows
};

}  // namespace pellum::xlsx
