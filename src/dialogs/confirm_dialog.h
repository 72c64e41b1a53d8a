#pragma once
// The desktop Yes/No confirmation: "✅ Lanjutkan" or "❌ Batal", over the root window.

#include <QWidget>

class QLabel;

namespace pellum::dialogs {

class NativeAppConfirmDialog final : public QWidget {
public:
    // Shows the dialog over `parent` and returns once it is gone: true only when
    // the user pressed "✅ Lanjutkan". GUI thread only.
    static bool tanya(QWidget* parent, const QString& judul, const QString& pesan);

    void on_confirm();
    void on_cancel();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    NativeAppConfirmDialog(QWidget* parent, const QString& judul, const QString& pesan, bool& result);
    void build(const QString& judul, const QString& pesan);
    void force_foreground();
    void close_dialog();

    bool& result_;
    QLabel* logo_label_ = nullptr;
};

}  // namespace pellum::dialogs
