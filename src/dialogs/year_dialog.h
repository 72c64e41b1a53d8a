#pragma once
// The year dialog: asks for a four-digit tax year.

#include <QWidget>

#include <optional>
#include <string>

class QLabel;
class QLineEdit;

namespace pellum::dialogs {

class InputTahunDialog final : public QWidget {
public:
    // Shows the dialog over `parent` and returns once it is gone: the year as
    // text ("2026"), or none when the user cancelled. GUI thread only.
    static std::optional<std::string> tanya(QWidget* parent);

    // OK and the Return key: accepts four digits, else warns and stays open.
    void on_ok();
    // Batal, the Escape key and the window's close button.
    void on_cancel();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    InputTahunDialog(QWidget* parent, std::optional<std::string>& result);
    void build();
    void close_dialog();

    std::optional<std::string>& result_;
    QLineEdit* entry_ = nullptr;
    QLabel* logo_label_ = nullptr;
};

}  // namespace pellum::dialogs
