/*
 * Turns zero-based column and row positions into the two halves of a cell reference.
 */
#include "xlsx/cell_reference.h"

#include <charconv>

namespace pellum::xlsx {

std::string column_letters(Column column) {
    std::string letters;
    // No letter stands for zero, hence n - 1: column 26 gives n = 27, then 1, so "AA".
    for (unsigned n = column + 1u; n > 0; n = (n - 1) / 26) {
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    }
    return letters;
}

void append_row_number(std::string& out, Row row) {
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<unsigned long>(row) + 1).ptr;
    out.append(digits, end);
}

}  // namespace pellum::xlsx
