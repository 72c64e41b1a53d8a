/*
 * Produces the worksheet XML of a table on demand, so that the whole text is never held at once.
 * read() fills the caller's buffer from pending_, which append_next() extends piece by piece: the
 * opening, the column names, the data rows, the closing. next_row_ marks the next piece, and
 * restart() puts it back to the beginning for another pass over the same table.
 */
#include "xlsx/table_sheet_xml.h"

#include <algorithm>
#include <cstring>

#include "xlsx/cell_reference.h"
#include "xlsx/cell_text_xml.h"

namespace pellum::xlsx {

namespace {

constexpr std::string_view kOpening =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"/></sheetViews><sheetData>";
constexpr std::string_view kClosing = "</sheetData></worksheet>";

}  // namespace

TableSheetXml::TableSheetXml(const Table& table) : table_(table) {}

void TableSheetXml::restart() {
    pending_.clear();
    pending_start_ = 0;
    next_row_ = 0;
}

std::size_t TableSheetXml::read(char* out, std::size_t size) {
    // what was handed out goes, so the buffer never holds more than a read and a row
    pending_.erase(0, pending_start_);
    pending_start_ = 0;
    // A blank row appends nothing yet returns true, so the loop runs on; a read of nonzero size
    // thus yields 0 bytes only at the end.
    while (pending_.size() < size && append_next()) {
    }
    const std::size_t n = std::min(size, pending_.size());
    std::memcpy(out, pending_.data(), n);
    pending_start_ = n;
    return n;
}

bool TableSheetXml::append_next() {
    // Counts the header row. With 3 data rows this is 4: steps 2 to 4 write data rows 0 to 2, step
    // 5 the closing, and step 6 returns false.
    const std::size_t rows = table_.rows.size() + 1;
    if (next_row_ == 0) {
        pending_ += kOpening;
    } else if (next_row_ == 1) {
        append_row(0, table_.columns);
    } else if (next_row_ <= rows) {
        append_row(static_cast<Row>(next_row_ - 1), table_.rows[next_row_ - 2]);
    } else if (next_row_ == rows + 1) {
        pending_ += kClosing;
    } else {
        return false;
    }
    ++next_row_;
    return true;
}

void TableSheetXml::append_row(Row row, const std::vector<std::string>& texts) {
    bool opened = false;
    for (std::size_t c = 0; c < texts.size(); ++c) {
        const std::string& text = texts[c];
        if (text.empty()) continue;  // an empty text is no cell
        // The row element is opened at its first text, so a blank row leaves no XML, and later
        // rows still carry their own numbers.
        if (!opened) {
            pending_ += "<row r=\"";
            append_row_number(pending_, row);
            pending_ += "\">";
            opened = true;
        }
        pending_ += "<c r=\"";
        pending_ += letters(c);
        append_row_number(pending_, row);
        pending_ += needs_preserved_space(text) ? "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">"
                                                : "\" t=\"inlineStr\"><is><t>";
        append_cell_text_xml(pending_, text);
        pending_ += "</t></is></c>";
    }
    if (opened) pending_ += "</row>";
}

// Letters are worked out once per column and kept, even across restart(). The reference holds
// until a wider column makes the vector grow.
const std::string& TableSheetXml::letters(std::size_t column) {
    while (letters_.size() <= column) letters_.push_back(column_letters(static_cast<Column>(letters_.size())));
    return letters_[column];
}

}  // namespace pellum::xlsx
