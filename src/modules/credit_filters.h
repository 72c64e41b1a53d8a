#pragma once
// The list filters of the two crediting pages, each checked on the page after it
// is set: a filter that did not take is set once more, and then the row fails,
// so that nothing is credited from a list the filters do not hold.

#include <string>

#include "modules/credit_sheet.h"
#include "portal/browser_session.h"

namespace pellum::modules::credit_process {

// Number, year, status and period of row `row` on the input-tax page. Raises
// "Filter <name> tidak terpasang: <value>" for a filter that did not take twice.
void enter_invoice_filters(portal::BrowserSession& driver, portal::BrowserWait& wait, const CreditSheet& sheet, int row,
                           const std::string& nofa);

// Number, year, period and status of row `row` on the special input-tax page; as above.
void enter_document_filters(portal::BrowserSession& driver, portal::BrowserWait& wait, const CreditSheet& sheet,
                            int row, const std::string& nodok);

}  // namespace pellum::modules::credit_process
