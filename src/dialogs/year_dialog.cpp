/*
 * Asks for a tax year in a modal window and hands the text back through a reference to the
 * caller's local variable. The static entry point creates the dialog, waits until it is destroyed
 * and only then reads the result. OK stores a year that passes the check and closes; the ways of
 * cancelling clear the result and close. A refused entry leaves the dialog open for another try.
 */
#include "dialogs/year_dialog.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/dialog_style.h"
#include "dialogs/dialog_wait.h"
#include "dialogs/standard_boxes.h"
#include "dialogs/tax_year.h"
#include "dialogs/window_look.h"

namespace pellum::dialogs {

std::optional<std::string> InputTahunDialog::tanya(QWidget* parent) {
    // The dialog keeps a reference to this variable, so it must outlive the dialog; returning
    // before the wait ends would leave that reference dangling.
    std::optional<std::string> result;
    auto* dialog = new InputTahunDialog(parent, result);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    // The focus goes to the entry so that the user can type without clicking first.
    dialog->entry_->setFocus(Qt::OtherFocusReason);
    wait_until_destroyed(dialog);
    return result;
}

InputTahunDialog::InputTahunDialog(QWidget* parent, std::optional<std::string>& result)
    : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), result_(result) {
    result_.reset();
    setWindowTitle(QStringLiteral("Input Tahun Pajak - Pellum by Dravo"));
    terapkan_icon_jendela(this);
    center_window(this, 360, 240);
    setFixedSize(360, 240);
    setWindowModality(Qt::ApplicationModal);
    build();
    // The entry is created in build(), so this has to come after it. With the current year filled
    // in, OK can be pressed straight away.
    entry_->setText(QString::fromStdString(tahun_sekarang()));
}

void InputTahunDialog::build() {
    setObjectName(QStringLiteral("yearWindow"));
    setStyleSheet(rounded_background(objectName(), colours::window, 0));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 14, 0, 0);
    column->setSpacing(0);

    logo_label_ = make_logo_label(QSize(34, 34));
    // Without a logo both the label and its spacing are left out, and the prompt moves up.
    if (logo_label_) {
        column->addWidget(logo_label_, 0, Qt::AlignHCenter);
        column->addSpacing(2);
    }
    column->addSpacing(4);
    column->addWidget(make_label(QStringLiteral("Masukkan Tahun Pajak:"), roboto(15, true), colours::heading), 0,
                      Qt::AlignHCenter);
    column->addSpacing(10 + 4);

    entry_ = new QLineEdit;
    entry_->setFont(roboto(14));
    entry_->setAlignment(Qt::AlignCenter);
    entry_->setPlaceholderText(QStringLiteral("Contoh: 2026"));
    entry_->setFixedSize(220, 36);
    entry_->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 2px solid %3; border-radius: 6px; }")
                              .arg(pick(colours::card), pick(colours::message), pick({"#979da2", "#565b5e"})));
    column->addWidget(entry_, 0, Qt::AlignHCenter);
    column->addSpacing(4);
    column->addStretch();

    auto* cancel = make_button(QStringLiteral("Batal"), buttons::neutral, roboto(13), 90, 38);
    auto* ok = make_button(QStringLiteral("✅ OK"), buttons::approve, roboto(13, true), 0, 38);
    connect(cancel, &QPushButton::clicked, this, &InputTahunDialog::on_cancel);
    connect(ok, &QPushButton::clicked, this, &InputTahunDialog::on_ok);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(24, 8, 24, 18);
    bar->setSpacing(12);
    bar->addWidget(cancel);
    // Only the OK button has a stretch factor, so spare width in the row goes to it and not to the
    // cancel button.
    bar->addWidget(ok, 1);
    column->addLayout(bar);
}

void InputTahunDialog::on_ok() {
    // The check returns the trimmed year or nothing. For example, " 2025 " stores "2025", while
    // "25" or "20a5" falls through to the warning.
    if (auto year = tahun_pajak_dari_isian(entry_->text().trimmed().toStdString())) {
        result_ = *year;
        close_dialog();
        return;
    }
    // The box has this dialog as its owner and blocks it until dismissed; after that the focus
    // returns to the entry, whose text is left for correction.
    tampilkan_kotak_standar(this, platform::BoxKind::warning, QStringLiteral("Error"),
                            QStringLiteral("Masukkan 4 digit tahun yang valid!"));
    entry_->setFocus(Qt::OtherFocusReason);
}

void InputTahunDialog::on_cancel() {
    // An empty result is how the caller recognises a cancelled dialog.
    result_.reset();
    close_dialog();
}

// The entry passes Return and Escape on to its window.
void InputTahunDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        // Qt reports the main Return key and the keypad's Enter as different keys; both confirm.
        case Qt::Key_Return:
        case Qt::Key_Enter: on_ok(); break;
        case Qt::Key_Escape: on_cancel(); break;
        default: QWidget::keyPressEvent(event);
    }
}

// The window's close control counts as cancelling. The event is ignored because close_dialog()
// does the closing.
void InputTahunDialog::closeEvent(QCloseEvent* event) {
    event->ignore();
    on_cancel();
}

// Deletion is left to the event loop, since this runs inside handlers of the dialog or its
// buttons. It also ends the wait in tanya().
void InputTahunDialog::close_dialog() {
    hide();
    deleteLater();
}

}  // namespace pellum::dialogs
