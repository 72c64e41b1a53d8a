#pragma once
// What one PDF download mission sets apart from the others in its row download,
// page pass and table wait. The shared code takes one of these; each mission
// module holds its own.

#include <functional>
#include <string>
#include <vector>

namespace pellum::modules {

struct SlipDownloadProfile {
    // Row naming: the cells read from the row (relative XPaths, in order), the
    // stem built from their trimmed texts, and the stem used when a cell cannot
    // be read. `masa_str` and `tahun` are the mission's period text and year.
    std::vector<std::string> cells;
    std::function<std::string(const std::string& masa_str, const std::string& tahun,
                              const std::vector<std::string>& cell_texts)>
        stem;
    std::function<std::string(const std::string& masa_str, const std::string& tahun, int row_number)> fallback_stem;
    // Which of `cells` holds the record number: kept whole when a name is shortened,
    // and looked for in a PDF's text when a late file may be one of two rows'.
    std::size_t record_cell = 0;

    // Results of the row download.
    std::function<std::string(const std::string& stem)> skip_text;
    bool icon_fallback = false;         // click the pi-file-pdf span when the button is missing
    std::string button_failure_prefix;  // put before the failure text of a missing/failed button
    double file_wait_seconds = 60;
    std::string file_timeout_text;
    std::function<std::string(const std::string& timeout_text, const std::string& stem)> timeout_failure;

    // Table wait: whether the component overlay is awaited after the table's own.
    bool waits_for_component_overlay = true;

    // Page pass texts.
    std::function<std::string(const std::string& masa_str, int row_number, int total_rows, int total_obtained)>
        progress_text;
    std::function<std::string(int row_number, int total_rows, const std::string& msg)> ok_line;
    std::function<std::string(int row_number, int total_rows, const std::string& msg)> failure_line;
    std::function<std::string(int failed_count)> retry_announcement;
    bool announce_retry_before_pause = true;
    bool log_retried_rows = true;
};

}  // namespace pellum::modules
