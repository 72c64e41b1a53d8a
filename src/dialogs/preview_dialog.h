#pragma once
// The credit preview: the rows of a credit workbook and how many will be
// credited, approved or sent back before a crediting run.

#include <QWidget>

#include <string>
#include <vector>

#include "dialogs/credit_preview.h"

class QLabel;
class QTableWidget;

namespace pellum::dialogs {

class FakturPreviewDialog final : public QWidget {
public:
    // Shows the rows over `parent` and returns once the dialog is gone: true
    // only when the user approved the run. GUI thread only.
    static bool tanya(QWidget* parent, const std::vector<CreditRow>& df, const std::string& nama_file);

    void on_confirm();
    void on_cancel();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    FakturPreviewDialog(QWidget* parent, const std::vector<CreditRow>& df, const std::string& nama_file, bool& result);
    void build(const std::string& nama_file);
    QTableWidget* build_table();
    void close_dialog();

    bool& result_;
    const std::vector<CreditRow>& df_;
    QLabel* logo_label_ = nullptr;
};

}  // namespace pellum::dialogs
