#pragma once

#include <vector>

#include "xlsx/table.h"

namespace pellum::portal {

// The tables one below the other, columns matched by name: the result has every
// column name of any table in the order the names first occur, and a cell of a
// column that a table lacks stays empty.
xlsx::Table tumpuk_tabel(const std::vector<xlsx::Table>& tables);

}  // namespace pellum::portal
