#pragma once
// A credit workbook as the crediting missions read it: the first sheet, every
// cell as text, an empty cell as "nan", cells taken by column name.

#include <filesystem>
#include <string>
#include <string_view>

#include "xlsx/table.h"

namespace pellum::modules::credit_process {

class CreditSheet {
public:
    // Reads the first sheet; a file that cannot be read raises its reader's error.
    static CreditSheet read(const std::filesystem::path& file);
    explicit CreditSheet(xlsx::Table table) : table_(std::move(table)) {}

    int total_data() const { return static_cast<int>(table_.rows.size()); }
    // The cell of data row `row` (from 0) in `column`, as read. A column the
    // sheet lacks raises "Kolom '<column>' tidak ada di file Excel".
    std::string cell(int row, std::string_view column) const;
    bool has_column(std::string_view column) const { return table_.find_column(column).has_value(); }

private:
    xlsx::Table table_;
};

// True for an empty text or "nan" in any letter case (blanks around it aside).
bool is_empty_cell(std::string_view text);

// Blanks at both ends removed.
std::string trimmed(std::string_view text);

// The text in lower case (ASCII letters).
std::string lower_case(std::string_view text);

}  // namespace pellum::modules::credit_process
