/*
 * Turns the first sheet of a credit workbook into the numbered rows and totals the dashboard
 * shows, and finds the required columns a header lacks. The file variant only reads the sheet and
 * passes it to the table variant, which takes its rows through CreditSheet.
 */
#include "shell/dispatch/credit_workbook_preview.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "config/settings.h"
#include "dialogs/excel_cell.h"
#include "modules/credit_sheet.h"
#include "xlsx/workbook_reader.h"

namespace pellum::shell {
namespace {

using modules::credit_process::CreditSheet;

struct PreviewColumn {
    const char* key;
    const char* column;
};

constexpr std::array<PreviewColumn, 6> kPreviewColumns{{
    {"nofa", "NomorFaktur"},
    {"masal", "MasaAsal"},
    {"thnasal", "TahunAsal"},
    {"mtujuan", "MasaTujuan"},
    {"thntujuan", "TahunTujuan"},
    {"aksi", "Aksi"},
}};

bool contains_tidak(const std::string& aksi) {
    return modules::credit_process::lower_case(aksi).find("tidak") != std::string::npos;
}

}  // namespace

CreditWorkbookPreview preview_credit_workbook(const std::filesystem::path& file) {
    return preview_credit_table(xlsx::read_first_sheet(file));
}

CreditWorkbookPreview preview_credit_table(xlsx::Table table) {
    std::array<bool, kPreviewColumns.size()> present{};
    // Must run before the table is moved into the sheet below; afterwards its columns can no
    // longer be relied on. A column marked absent gives empty text in every row.
    for (std::size_t c = 0; c < kPreviewColumns.size(); ++c)
        present[c] = table.find_column(kPreviewColumns[c].column).has_value();

    // The rows and cells exactly as the crediting missions take them.
    const CreditSheet sheet(std::move(table));
    CreditWorkbookPreview preview;
    preview.total_rows = sheet.total_data();
    for (int i = 0; i < sheet.total_data(); ++i) {
        nlohmann::ordered_json row;
        row["no"] = i + 1;
        for (std::size_t c = 0; c < kPreviewColumns.size(); ++c)
            row[kPreviewColumns[c].key] =
                present[c] ? dialogs::bersihkan_sel_excel(sheet.cell(i, kPreviewColumns[c].column)) : std::string();
        // Any action without "tidak" counts as crediting, an empty one included: "Kredit", "Tidak
        // Dikreditkan" and "" give a total of 2 out of 3 rows.
        if (!contains_tidak(row["aksi"].get<std::string>())) ++preview.total_kredit;
        preview.rows.push_back(std::move(row));
    }
    return preview;
}

std::vector<std::string> missing_required_columns(const std::vector<std::string>& header) {
    std::vector<std::string> missing;
    for (const auto& required : config::settings().REQUIRED_COLUMNS)
        if (std::find(header.begin(), header.end(), required) == header.end()) missing.push_back(required);
    return missing;
}

}  // namespace pellum::shell
