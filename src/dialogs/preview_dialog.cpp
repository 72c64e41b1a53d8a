/*
 * Shows the credit rows read from a file in a read-only table and blocks until the user approves
 * or refuses them. tanya() holds the answer and passes it to the constructor by reference; it
 * starts as false and on_confirm() turns it true, so closing the window or ending the application
 * counts as a refusal. The constructor builds all the content before tanya() shows the window.
 * Both buttons and the close button finish in close_dialog(), and the deletion it schedules lets
 * tanya() return.
 */
#include "dialogs/preview_dialog.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "dialogs/dialog_style.h"
#include "dialogs/dialog_wait.h"
#include "dialogs/window_look.h"

namespace pellum::dialogs {
namespace {

constexpr ColourPair kBand{"#f1f5f9", "#1e293b"};
constexpr ColourPair kTableBase{"#ffffff", "#0f172a"};
constexpr ColourPair kTableHeading{"#e2e8f0", "#334155"};
constexpr ColourPair kTableGrid{"#e2e8f0", "#1e293b"};
constexpr ColourPair kSelection{"#bfdbfe", "#1d4ed8"};
// Together 790 wide. The starting window leaves 900 - 40 - 8 = 852 inside the margins, so the
// columns fit; at the minimum width of 750 it leaves 702 and the table scrolls sideways.
constexpr std::array<int, 7> kColumnWidths{50, 220, 100, 90, 100, 90, 140};

void bring_forward(QWidget* parent) {
    if (!parent) return;
    // A dialog can stay hidden along with a minimised parent, so the parent is restored first.
    // showNormal() would also undo a maximised state, which is why a parent already on screen is
    // just raised.
    if (parent->isMinimized() || parent->isHidden()) parent->showNormal();
    parent->raise();
    parent->activateWindow();
}

}  // namespace

bool FakturPreviewDialog::tanya(QWidget* parent, const std::vector<CreditRow>& df, const std::string& nama_file) {
    bool result = false;
    auto* dialog = new FakturPreviewDialog(parent, df, nama_file, result);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    wait_until_destroyed(dialog);
    return result;
}

FakturPreviewDialog::FakturPreviewDialog(QWidget* parent, const std::vector<CreditRow>& df,
                                         const std::string& nama_file, bool& result)
    : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), result_(result), df_(df) {
    result_ = false;
    setWindowTitle(QStringLiteral("Preview Faktur Pajak - Pellum by Dravo"));
    resize(900, 600);
    setMinimumSize(750, 500);
    setWindowModality(Qt::ApplicationModal);
    // Comes before tanya() shows and raises the dialog, so that the dialog ends up in front of the
    // parent with the focus.
    bring_forward(parent);
    center_window(this, 900, 600);
    terapkan_icon_jendela(this);
    build(nama_file);
}

void FakturPreviewDialog::build(const std::string& nama_file) {
    setObjectName(QStringLiteral("previewWindow"));
    setStyleSheet(rounded_background(objectName(), colours::window, 0));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 15, 20, 15);
    column->setSpacing(0);

    auto* band = new QFrame;
    band->setObjectName(QStringLiteral("previewBand"));
    band->setStyleSheet(rounded_background(band->objectName(), kBand, 10));
    auto* band_row = new QHBoxLayout(band);
    band_row->setContentsMargins(15, 10, 15, 10);
    band_row->setSpacing(8);
    logo_label_ = make_logo_label(QSize(34, 34));
    // make_logo_label() may give null; the texts then start at the band's left margin.
    if (logo_label_) band_row->addWidget(logo_label_, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 8, 0, 8);
    texts->setSpacing(2);
    texts->addWidget(
        make_label(QStringLiteral("📋 PREVIEW DATA FAKTUR SEBELUM EKSEKUSI"), roboto(16, true), colours::heading));
    // The summary is counted from the same rows that fill the table, so the two agree.
    texts->addWidget(
        make_label(QString::fromStdString(baris_statistik(nama_file, hitung_kredit(df_))), roboto(12), colours::text));
    band_row->addLayout(texts, 1);
    column->addWidget(band);
    column->addSpacing(10 + 5);

    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("previewPanel"));
    panel->setStyleSheet(rounded_background(panel->objectName(), kTableBase, 8));
    auto* panel_box = new QVBoxLayout(panel);
    panel_box->setContentsMargins(4, 4, 4, 4);
    panel_box->addWidget(build_table());
    // The stretch gives the table the height gained when the user enlarges the window.
    column->addWidget(panel, 1);
    column->addSpacing(5 + 15);

    auto* cancel = make_button(QStringLiteral("❌ BATAL / GANTI FILE"), buttons::cancel, roboto(13), 180, 42);
    auto* approve = make_button(QStringLiteral("🚀 SETUJUI & EKSEKUSI RPA"), buttons::approve, roboto(14, true), 220, 42);
    connect(cancel, &QPushButton::clicked, this, &FakturPreviewDialog::on_cancel);
    connect(approve, &QPushButton::clicked, this, &FakturPreviewDialog::on_confirm);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 10, 0);
    row->setSpacing(20);
    row->addStretch();
    row->addWidget(cancel);
    row->addWidget(approve);
    column->addLayout(row);
}

// The table is created without a parent; build() adds it to the panel's layout, which makes the
// panel its owner. With no rows it shows the headings alone, and the approve button still works.
QTableWidget* FakturPreviewDialog::build_table() {
    auto* table = new QTableWidget(static_cast<int>(df_.size()), static_cast<int>(kPreviewHeadings.size()));
    QStringList headings;
    for (const char* heading : kPreviewHeadings) headings << QString::fromUtf8(heading);
    table->setHorizontalHeaderLabels(headings);
    table->verticalHeader()->hide();
    // The user can select rows but not change them, so the approval covers the data exactly as it
    // was passed in.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    table->setFont(roboto(12));
    table->horizontalHeader()->setFont(roboto(12, true));
    // One arg() call fills all five markers in a single pass, and a repeated marker such as %2
    // gets the same colour everywhere.
    table->setStyleSheet(QStringLiteral("QTableWidget { background: %1; color: %2; gridline-color: %3; border: none; "
                                        "selection-background-color: %4; selection-color: %2; } "
                                        "QHeaderView { background: %5; border: none; } "
                                        "QHeaderView::section { background: %5; color: %2; border: none; padding: 4px; } "
                                        "QTableCornerButton::section { background: %5; border: none; }")
                             .arg(pick(kTableBase), pick(colours::text), pick(kTableGrid), pick(kSelection),
                                  pick(kTableHeading)));
    for (std::size_t c = 0; c < kColumnWidths.size(); ++c) table->setColumnWidth(static_cast<int>(c), kColumnWidths[c]);

    for (std::size_t r = 0; r < df_.size(); ++r) {
        const auto line = baris_preview(df_[r]);
        for (std::size_t c = 0; c < line.size(); ++c) {
            auto* item = new QTableWidgetItem(QString::fromStdString(line[c]));
            // Column 1, the widest, holds left-aligned text; the others are centred.
            item->setTextAlignment(c == 1 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
            // The table takes ownership of the item.
            table->setItem(static_cast<int>(r), static_cast<int>(c), item);
        }
    }
    return table;
}

void FakturPreviewDialog::on_confirm() {
    // Set before closing, since tanya() reads the answer as soon as the window is destroyed.
    result_ = true;
    close_dialog();
}

void FakturPreviewDialog::on_cancel() {
    result_ = false;
    close_dialog();
}

void FakturPreviewDialog::closeEvent(QCloseEvent* event) {
    // The event is refused so that the window is not merely hidden: tanya() would go on waiting
    // for a window that nobody can see. on_cancel() records the refusal and schedules the
    // deletion.
    event->ignore();
    on_cancel();
}

void FakturPreviewDialog::close_dialog() {
    hide();
    // The delete waits for the event loop, because the clicked button's signal or closeEvent() is
    // still running on this window.
    deleteLater();
}

}  // namespace pellum::dialogs
