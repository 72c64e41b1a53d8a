#pragma once
// The desktop warning notice: "⚠️ " and the title, the message, one "Mengerti" button.

#include <QWidget>

class QLabel;

namespace pellum::dialogs {

class NativeWarningDialog final : public QWidget {
public:
    // Shows the notice over `parent` and returns once it is gone. GUI thread only.
    static void tampilkan(QWidget* parent, const QString& judul, const QString& pesan);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    NativeWarningDialog(QWidget* parent, const QString& judul, const QString& pesan);
    void build(const QString& judul, const QString& pesan);
    void close_dialog();

    QLabel* logo_label_ = nullptr;
};

}  // namespace pellum::dialogs
