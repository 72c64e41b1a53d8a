/*
 * Shows a fixed-size Yes/No window and turns the user's click into a bool for a caller that blocks
 * meanwhile. tanya owns the answer variable and the dialog writes to it through a reference, so
 * the variable must outlive the widget; waiting for destruction rather than for hiding ensures
 * that. Both buttons and the window's close button end in close_dialog, which hides at once and
 * deletes a little later.
 */
#include "dialogs/confirm_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "dialogs/dialog_style.h"
#include "dialogs/dialog_wait.h"
#include "dialogs/placement.h"
#include "dialogs/window_look.h"

namespace pellum::dialogs {
namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 260;

// A minimised parent is restored first, since raising alone would leave it minimised. The
// constructor runs this before the dialog is shown, so the dialog can still come out on top.
void bring_forward(QWidget* parent) {
    if (!parent) return;
    if (parent->isMinimized()) parent->showNormal();
    parent->raise();
}

}  // namespace

bool NativeAppConfirmDialog::tanya(QWidget* parent, const QString& judul, const QString& pesan) {
    bool result = false;
    auto* dialog = new NativeAppConfirmDialog(parent, judul, pesan, result);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    dialog->setFocus(Qt::OtherFocusReason);
    // A second try for the foreground after 50 ms in the event loop. With the dialog as context
    // object, the timer is dropped if the dialog is destroyed first, so the captured pointer is
    // not used then.
    QTimer::singleShot(50, dialog, [dialog] { dialog->force_foreground(); });
    wait_until_destroyed(dialog);
    return result;
}

NativeAppConfirmDialog::NativeAppConfirmDialog(QWidget* parent, const QString& judul, const QString& pesan,
                                               bool& result)
    : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), result_(result) {
    result_ = false;
    setWindowTitle(judul);
    setFixedSize(kWidth, kHeight);
    bring_forward(parent);
    const QSize screen = screen_size(this);
    if (screen.isValid()) {
        const Point corner = centre_clear_of_top_left(screen.width(), screen.height(), kWidth, kHeight);
        move(corner.x, corner.y);
    }
    // Has to precede show() in tanya: Qt does not apply a modality change to a window that is
    // already visible.
    setWindowModality(Qt::ApplicationModal);
    terapkan_icon_jendela(this);
    build(judul, pesan);
    setFocusPolicy(Qt::StrongFocus);
    QApplication::beep();
}

void NativeAppConfirmDialog::build(const QString& judul, const QString& pesan) {
    setObjectName(QStringLiteral("confirmWindow"));
    setStyleSheet(rounded_background(objectName(), colours::window, 0));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 16, 16, 16);
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("confirmCard"));
    card->setStyleSheet(rounded_background(card->objectName(), colours::card, 12));
    outer->addWidget(card);

    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(0, 10, 0, 10);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->addStretch();
    logo_label_ = make_logo_label(QSize(36, 36));
    if (logo_label_) header->addWidget(logo_label_);
    header->addWidget(make_label(judul, roboto(16, true), colours::heading));
    header->addStretch();
    column->addLayout(header);
    column->addSpacing(4 + 4);

    auto* message = make_label(pesan, roboto(13), colours::message);
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The 480 window less 2 × 16 margins gives a 448 card; the row's 2 × 10 margins leave 428, so
    // 410 fits and longer text wraps.
    message->setFixedWidth(410);
    auto* message_row = new QHBoxLayout;
    message_row->setContentsMargins(10, 0, 10, 0);
    message_row->addWidget(message, 0, Qt::AlignHCenter | Qt::AlignTop);
    column->addLayout(message_row, 1);
    column->addSpacing(16);

    auto* confirm = make_button(QStringLiteral("✅ Lanjutkan"), buttons::approve, roboto(13, true), 140, 38);
    auto* cancel = make_button(QStringLiteral("❌ Batal"), buttons::cancel, roboto(13), 110, 38);
    connect(confirm, &QPushButton::clicked, this, &NativeAppConfirmDialog::on_confirm);
    connect(cancel, &QPushButton::clicked, this, &NativeAppConfirmDialog::on_cancel);
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    row->addStretch();
    row->addWidget(confirm);
    row->addWidget(cancel);
    row->addStretch();
    column->addLayout(row);
}

void NativeAppConfirmDialog::force_foreground() {
    raise();
    activateWindow();
    setFocus(Qt::OtherFocusReason);
}

void NativeAppConfirmDialog::on_confirm() {
    result_ = true;
    close_dialog();
}

void NativeAppConfirmDialog::on_cancel() {
    result_ = false;
    close_dialog();
}

// The window's own close button answers like "❌ Batal".
void NativeAppConfirmDialog::closeEvent(QCloseEvent* event) {
    // Ignoring the event stops Qt from closing the window itself, so this path also runs through
    // close_dialog.
    event->ignore();
    on_cancel();
}

// The answer must be stored before this call, because the deletion it schedules is what lets tanya
// return and read it.
void NativeAppConfirmDialog::close_dialog() {
    hide();
    QTimer::singleShot(10, this, &QObject::deleteLater);
}

}  // namespace pellum::dialogs
