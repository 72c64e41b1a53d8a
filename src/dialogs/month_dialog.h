#pragma once
// The month selector: tick the tax months to process, or the whole year.

#include <QWidget>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/month_selection.h"

class QCheckBox;
class QLabel;

namespace pellum::dialogs {

class MasaSelector final : public QWidget {
public:
    // Shows the selector over `parent` and returns once it is gone: ["ALL"], the
    // ticked months in calendar order, or none when the user cancelled.
    // GUI thread only.
    static std::optional<std::vector<std::string>> pilih(QWidget* parent);

    void toggle_all();
    void submit();
    void on_cancel();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    MasaSelector(QWidget* parent, std::optional<std::vector<std::string>>& result);
    void build();
    void sync_all_checkbox(std::size_t month);
    void center_on_parent(QWidget* parent, int w, int h);
    void close_dialog();

    std::optional<std::vector<std::string>>& result_;
    MonthSelection selection_;
    QCheckBox* all_box_ = nullptr;
    std::vector<std::pair<QString, QCheckBox*>> chk_widgets_;
    QLabel* logo_label_ = nullptr;
};

}  // namespace pellum::dialogs
