/*
 * Shows a modal warning with one button and holds the caller until the window is destroyed. The
 * constructor sets the size, the modality and the icon and then builds the layout; the static
 * entry point shows the window and waits. The button and the window's close control both end in
 * close_dialog(), whose deferred deletion is what lets the wait finish.
 */
#include "dialogs/warning_dialog.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/dialog_style.h"
#include "dialogs/dialog_wait.h"
#include "dialogs/window_look.h"

namespace pellum::dialogs {
namespace {

constexpr ColourPair kWarningTitle{"#b45309", "#fbbf24"};

}  // namespace

void NativeWarningDialog::tampilkan(QWidget* parent, const QString& judul, const QString& pesan) {
    // No pointer is kept for a later delete: the dialog frees itself through close_dialog(), so it
    // must be created with new and not touched after the wait.
    auto* dialog = new NativeWarningDialog(parent, judul, pesan);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    dialog->setFocus(Qt::OtherFocusReason);
    wait_until_destroyed(dialog);
}

NativeWarningDialog::NativeWarningDialog(QWidget* parent, const QString& judul, const QString& pesan)
    : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
    setWindowTitle(judul);
    // The window is placed with the same 480 by 280 that is then fixed; change both pairs together
    // or it will sit off centre.
    center_window(this, 480, 280);
    setFixedSize(480, 280);
    setWindowModality(Qt::ApplicationModal);
    terapkan_icon_jendela(this);
    build(judul, pesan);
    setFocusPolicy(Qt::StrongFocus);
}

void NativeWarningDialog::build(const QString& judul, const QString& pesan) {
    // The object name has to be set first, because the style sheet is built from it.
    setObjectName(QStringLiteral("warningWindow"));
    setStyleSheet(rounded_background(objectName(), colours::window, 0));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // The card is created without a parent. It becomes a child of this window once card_box is
    // added to the outer layout, and is deleted with it.
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("warningCard"));
    card->setStyleSheet(rounded_background(card->objectName(), colours::card, 12));
    auto* card_box = new QVBoxLayout;
    card_box->setContentsMargins(18, 16, 18, 6);
    card_box->addWidget(card);
    outer->addLayout(card_box, 1);

    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(14, 14, 14, 12);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addStretch();
    logo_label_ = make_logo_label(QSize(32, 32));
    // The logo is optional: without one the label is null and the header holds the title alone,
    // still centred by the stretches on both sides.
    if (logo_label_) header->addWidget(logo_label_);
    header->addWidget(make_label(QStringLiteral("⚠️ ") + judul, roboto(16, true), kWarningTitle));
    header->addStretch();
    column->addLayout(header);
    column->addSpacing(6 + 4);

    auto* message = make_label(pesan, roboto(12), colours::message);
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The width fits inside the card: 480 less two margins of 18 leaves 444, and less two of 14
    // leaves 416 for a label of 410.
    message->setFixedWidth(410);
    column->addWidget(message, 1, Qt::AlignHCenter);

    auto* understood = make_button(QStringLiteral("Mengerti"), buttons::navy, roboto(13, true), 140, 38);
    connect(understood, &QPushButton::clicked, this, &NativeWarningDialog::close_dialog);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(24, 8, 24, 18);
    bar->addStretch();
    bar->addWidget(understood);
    bar->addStretch();
    outer->addLayout(bar);
}

// The event is ignored so that Qt does not close the window itself and this way out takes the same
// steps as the button.
void NativeWarningDialog::closeEvent(QCloseEvent* event) {
    event->ignore();
    close_dialog();
}

void NativeWarningDialog::close_dialog() {
    // Hiding takes the window off the screen at once, while deleteLater() waits for the event
    // loop, so the click or close handler that is still running does not lose its object.
    hide();
    deleteLater();
}

}  // namespace pellum::dialogs
