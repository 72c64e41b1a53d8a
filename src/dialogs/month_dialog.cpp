/*
 * Shows a modal window with twelve month boxes and a select-all box, and blocks until the user
 * answers. pilih() owns the answer and the window writes it through a reference, which stays valid
 * because pilih() waits for the window's destruction before returning. Each click goes into
 * selection_ first, and the other boxes are then set from it. Confirm, cancel and the window's
 * close button all end in close_dialog(), whose deferred delete releases the wait.
 */
#include "dialogs/month_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "dialogs/dialog_style.h"
#include "dialogs/dialog_wait.h"
#include "dialogs/placement.h"
#include "dialogs/standard_boxes.h"
#include "dialogs/window_look.h"

namespace pellum::dialogs {
namespace {

constexpr int kWidth = 460;
constexpr int kHeight = 520;
constexpr ColourPair kSubtitle{"#666666", "#b3b3b3"};  // the toolkit's gray40 / gray70
constexpr ColourPair kCard{"#f8fafc", "#1e293b"};
constexpr ColourPair kDivider{"#cbd5e1", "#334155"};

}  // namespace

std::optional<std::vector<std::string>> MasaSelector::pilih(QWidget* parent) {
    std::optional<std::vector<std::string>> result;
    auto* dialog = new MasaSelector(parent, result);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    dialog->setFocus(Qt::OtherFocusReason);
    // Fires once the event loop inside wait_until_destroyed() is running. The window is the
    // timer's context object, so the call is dropped if the window goes first; the QPointer is
    // null if the parent has gone, and center_on_parent() then does nothing.
    QTimer::singleShot(50, dialog, [dialog, owner = QPointer<QWidget>(parent)] {
        dialog->center_on_parent(owner, kWidth, kHeight);
    });
    wait_until_destroyed(dialog);
    return result;
}

MasaSelector::MasaSelector(QWidget* parent, std::optional<std::vector<std::string>>& result)
    : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), result_(result) {
    result_.reset();
    setWindowTitle(QStringLiteral("Filter Periode - Pellum by Dravo"));
    center_window(this, kWidth, kHeight);
    setFixedSize(kWidth, kHeight);
    // Must be set before pilih() calls show(): on a visible window a new modality has no effect
    // until it is hidden and shown again.
    setWindowModality(Qt::ApplicationModal);
    terapkan_icon_jendela(this);
    build();
    setFocusPolicy(Qt::StrongFocus);
}

void MasaSelector::build() {
    setObjectName(QStringLiteral("monthWindow"));
    // The name is set first because the style sheet is built from it.
    setStyleSheet(rounded_background(objectName(), colours::window, 0));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QVBoxLayout;
    header->setContentsMargins(24, 16, 24, 8);
    header->setSpacing(0);
    logo_label_ = make_logo_label(QSize(36, 36));
    // Without a logo the header closes up, with neither the label nor the gap below it.
    if (logo_label_) {
        header->addWidget(logo_label_, 0, Qt::AlignHCenter);
        header->addSpacing(4);
    }
    header->addWidget(make_label(QStringLiteral("PILIH MASA PAJAK"), roboto(18, true), colours::heading), 0,
                      Qt::AlignHCenter);
    header->addSpacing(2);
    header->addWidget(make_label(QStringLiteral("Centang bulan yang ingin diproses secara otomatis"), roboto(12),
                                 kSubtitle),
                      0, Qt::AlignHCenter);
    column->addLayout(header);

    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("monthCard"));
    card->setStyleSheet(rounded_background(card->objectName(), kCard, 12));
    auto* card_box = new QVBoxLayout;
    card_box->setContentsMargins(24, 6, 24, 6);
    card_box->addWidget(card);
    column->addLayout(card_box, 1);

    auto* inside = new QVBoxLayout(card);
    inside->setContentsMargins(0, 14, 0, 12);
    inside->setSpacing(0);

    all_box_ = make_check_box(QStringLiteral("Pilih Semua Bulan (1 Tahun Penuh)"), roboto(13, true), colours::heading, kCard);
    // clicked() comes from a user's click and not from setChecked(), so boxes that set each other
    // do not call back in a circle.
    connect(all_box_, &QCheckBox::clicked, this, &MasaSelector::toggle_all);
    auto* all_row = new QHBoxLayout;
    all_row->setContentsMargins(18, 0, 18, 0);
    all_row->addWidget(all_box_);
    all_row->addStretch();
    inside->addLayout(all_row);
    inside->addSpacing(8);

    auto* divider = new QFrame;
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(pick(kDivider)));
    auto* divider_row = new QHBoxLayout;
    divider_row->setContentsMargins(16, 0, 16, 0);
    divider_row->addWidget(divider);
    inside->addLayout(divider_row);
    inside->addSpacing(10);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(18, 0, 18, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    for (std::size_t i = 0; i < kNamaBulan.size(); ++i) {
        const QString name = QString::fromLatin1(kNamaBulan[i].data(), static_cast<qsizetype>(kNamaBulan[i].size()));
        auto* box = make_check_box(name, roboto(12), colours::text, kCard);
        // The captured index serves both as the month's number in selection_ and as the position
        // in chk_widgets_, so boxes must be appended in calendar order.
        connect(box, &QCheckBox::clicked, this, [this, i] { sync_all_checkbox(i); });
        // 6 left, 12 right, 6 above and below each box
        auto* cell_box = new QHBoxLayout;
        cell_box->setContentsMargins(6, 6, 12, 6);
        cell_box->addWidget(box);
        cell_box->addStretch();
        const GridCell cell = month_grid_cell(i);
        grid->addLayout(cell_box, cell.row, cell.column);
        chk_widgets_.emplace_back(name, box);
    }
    inside->addLayout(grid, 1);

    auto* cancel = make_button(QStringLiteral("❌ BATAL"), buttons::cancel, roboto(13), 120, 42);
    auto* confirm = make_button(QStringLiteral("✅ KONFIRMASI"), buttons::approve, roboto(13, true), 0, 42);
    connect(cancel, &QPushButton::clicked, this, &MasaSelector::on_cancel);
    connect(confirm, &QPushButton::clicked, this, &MasaSelector::submit);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(24, 10, 24, 20);
    bar->setSpacing(16);
    bar->addWidget(cancel);
    bar->addWidget(confirm, 1);
    column->addLayout(bar);
}

// Records the clicked month before reading all(). Unticking Maret in a full year therefore clears
// the select-all box and leaves the other eleven ticked.
void MasaSelector::sync_all_checkbox(std::size_t month) {
    selection_.set_month(month, chk_widgets_[month].second->isChecked());
    const QSignalBlocker quiet(all_box_);
    all_box_->setChecked(selection_.all());
}

// The select-all box has already changed when clicked() arrives, so its new state is what gets
// copied to the months.
void MasaSelector::toggle_all() {
    selection_.set_all(all_box_->isChecked());
    for (std::size_t i = 0; i < chk_widgets_.size(); ++i) {
        const QSignalBlocker quiet(chk_widgets_[i].second);
        chk_widgets_[i].second->setChecked(selection_.month(i));
    }
}

// With nothing ticked it warns and returns, leaving the window open and the answer at none. Maret
// and Mei ticked give {"Maret", "Mei"}; all twelve give {"ALL"}.
void MasaSelector::submit() {
    auto chosen = selection_.chosen();
    if (!chosen) {
        tampilkan_kotak_standar(this, platform::BoxKind::warning, QStringLiteral("Peringatan"),
                                QStringLiteral("Anda belum memilih bulan satupun!"));
        return;
    }
    result_ = std::move(chosen);
    close_dialog();
}

void MasaSelector::on_cancel() {
    result_.reset();
    close_dialog();
}

void MasaSelector::closeEvent(QCloseEvent* event) {
    // An accepted close would only hide the window, as it has no WA_DeleteOnClose here, and
    // pilih() waits for its destruction. close_dialog() does both instead.
    event->ignore();
    on_cancel();
}

// Measures from the parent's top-level frame, title bar included. A 1000 x 700 frame at (100, 100)
// on a 1920 x 1080 screen puts the 460 x 520 window at x = 100 + 500 - 230 = 370 and y = 100 + 350
// - 260 = 190.
void MasaSelector::center_on_parent(QWidget* parent, int w, int h) {
    if (!parent) return;
    const QRect frame = parent->window()->frameGeometry();
    const QSize screen = screen_size(this);
    const Point corner = dialogs::centre_on_parent({frame.x(), frame.y(), frame.width(), frame.height()},
                                                    screen.width(), screen.height(), w, h);
    resize(w, h);
    move(corner.x, corner.y);
}

void MasaSelector::close_dialog() {
    hide();
    // Deferred because this runs inside a button's signal or the window's own closeEvent(), where
    // an immediate delete would destroy objects still in use.
    deleteLater();
}

}  // namespace pellum::dialogs
