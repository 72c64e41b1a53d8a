/*
 * Reads one column of the first visible table with a header as text, in a single script call, so
 * all cells come from the same state of the page.
 */
#include "portal/table_column.h"

namespace pellum::portal {
namespace {

// A heading matches by its start, so "Masa" finds "Masa Pajak". Rows with another number of cells
// than the header, such as one message spanning the table, are dropped.
constexpr const char* kColumnCells = R"(
    const clean = function (t) { return String(t).replace(/\s+/g, ' ').trim(); };
    const wanted = clean(arguments[0]).toLowerCase();
    const table = Array.from(document.querySelectorAll('table'))
      .find(function (t) { return t.tHead && t.tHead.rows.length && t.getClientRects().length > 0; });
    if (!table) return null;
    const heads = Array.from(table.tHead.rows[0].cells);
    const at = heads.findIndex(function (h) { return clean(h.textContent).toLowerCase().indexOf(wanted) === 0; });
    if (at < 0) return null;
    return Array.from(table.tBodies).flatMap(function (b) { return Array.from(b.rows); })
      .filter(function (r) { return r.cells.length > at && r.cells.length === heads.length; })
      .map(function (r) { return clean(r.cells[at].textContent); });)";

}  // namespace

std::optional<std::vector<std::string>> teks_kolom(BrowserSession& driver, std::string_view heading) {
    const auto cells = driver.execute(kColumnCells, {std::string(heading)});
    // Null means no such table or column; a column without rows gives an empty list instead.
    if (!cells.is_array()) return std::nullopt;
    return cells.get<std::vector<std::string>>();
}

}  // namespace pellum::portal
