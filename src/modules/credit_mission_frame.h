#pragma once
// The frame both crediting missions share: reading the workbook, sign-in, one
// guarded pass per row (filters, search, detail form checked against the row's
// number, target period and year, action button, confirmation and the portal's
// answer), counting what the portal accepted, and the end texts. What sets the two
// pages apart is described by a CreditPage.

#include <functional>
#include <optional>
#include <string>

#include "modules/credit_sheet.h"
#include "modules/download_mission_frame.h"
#include "portal/browser_session.h"

namespace pellum::modules::credit_process {

struct CreditPage {
    std::string url;
    std::string missing_file;         // logged at ERROR when no workbook was chosen
    std::string read_failure_prefix;  // before the reader's error, at ERR
    std::string telegram_start;       // before the row count
    std::function<std::string(int n, int total, const std::string& nomor)> progress;

    // An address without this text is replaced by the list page before the
    // filters; empty: the filters go on whatever page is shown.
    std::string list_address_mark;
    // Number, year, period and status filters of row `row`, each checked on the
    // page (raises when one did not take); the search is clicked after it.
    std::function<void(portal::BrowserSession&, portal::BrowserWait&, const CreditSheet&, int row,
                       const std::string& nomor)>
        enter_filters;
    std::string not_found_text;        // at SKIP when the search shows no row
    bool pause_when_rows_shown = false;

    // The edit button of the document's row, else of the first row; none when
    // the table holds neither.
    std::function<std::optional<portal::Element>(portal::BrowserSession&, const std::string& nomor)> edit_button;
    // Without an edit button an attempt still waits for the detail form.
    bool waits_without_edit_button = false;
    std::string detail_field_xpath;
    // The detail form's field of the record's own period, checked against the
    // workbook's source period; empty: not checked.
    std::string detail_period_xpath;
    std::string detail_retry_text;     // at WARN when the detail form stayed blank
    // After three failed attempts: a row failure with this text, or (empty) the
    // RETRY line "Gagal masuk detail." and the next row.
    std::string detail_failure_text;

    std::string label_masa_xpath;
    std::string label_tahun_xpath;

    std::string mission;  // names the mission in the notices of a run that missed rows
    std::string done_line;
    std::string done_progress;
    std::string done_telegram_prefix;  // before "<sukses>/<total> data dieksekusi)."
    std::string error_telegram_prefix;  // before the failure's text
};

void run_credit_mission(const CreditPage& page, const std::string& file_path, const CallbackFinish& callback_finish);

}  // namespace pellum::modules::credit_process
