/*
 * Drives the month dialog through real mouse clicks. A step is queued first, then
 * MasaSelector::pilih opens the dialog and blocks until the step has closed it, so whatever a test
 * wants to know about the open window is copied into locals by the step and checked afterwards.
 * The result is a list of month names, the single name "ALL", or nothing.
 */
#include "dialogs/month_dialog.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "dialog_fixture.h"

namespace pellum::dialogs {
namespace {

using MonthDialog = test::DialogTest;
using Names = std::vector<std::string>;

const QString kSelectAll = QStringLiteral("Pilih Semua Bulan (1 Tahun Penuh)");

QCheckBox* box_named(QWidget& w, const QString& text) {
    for (auto* box : w.findChildren<QCheckBox*>())
        if (box->text() == text) return box;
    ADD_FAILURE() << "no check box " << text.toStdString();
    return nullptr;
}

void tick(QWidget& w, const QString& text) {
    // QTest clicks the middle of a widget by default, which can lie beyond the caption when the
    // box is stretched. A point 8 pixels from the left edge, at half height, stays on the part
    // that reacts.
    if (auto* box = box_named(w, text)) QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

void confirm(QWidget& w) { test::click_button(w, QStringLiteral("✅ KONFIRMASI")); }

TEST_F(MonthDialog, TickedMonthsComeBackInCalendarOrder) {
    script_.answers->then([](QWidget& w) {
        tick(w, QStringLiteral("Maret"));
        tick(w, QStringLiteral("Januari"));
        confirm(w);
    });
    EXPECT_EQ(MasaSelector::pilih(parent_.get()), (Names{"Januari", "Maret"}));
}

TEST_F(MonthDialog, AllTwelveTickSelectAllAndGiveAll) {
    bool all_ticked = false;
    script_.answers->then([&](QWidget& w) {
        // The name is passed with its length, so it need not end in a zero byte.
        for (auto name : kNamaBulan) tick(w, QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
        all_ticked = box_named(w, kSelectAll)->isChecked();
        confirm(w);
    });
    EXPECT_EQ(MasaSelector::pilih(parent_.get()), (Names{"ALL"}));
    EXPECT_TRUE(all_ticked);
}

TEST_F(MonthDialog, SelectAllThenUntickingOneLeavesEleven) {
    int ticked_after_all = 0;
    bool all_after_untick = true;
    script_.answers->then([&](QWidget& w) {
        tick(w, kSelectAll);
        // The select-all box is a QCheckBox as well and is left out by its text, so the count
        // covers months only.
        for (auto* box : w.findChildren<QCheckBox*>())
            if (box->text() != kSelectAll && box->isChecked()) ++ticked_after_all;
        tick(w, QStringLiteral("Desember"));
        all_after_untick = box_named(w, kSelectAll)->isChecked();
        confirm(w);
    });
    EXPECT_EQ(MasaSelector::pilih(parent_.get()),
              (Names{"Januari", "Februari", "Maret", "April", "Mei", "Juni", "Juli", "Agustus", "September", "Oktober",
                     "November"}));
    EXPECT_EQ(ticked_after_all, 12);
    EXPECT_FALSE(all_after_untick);
}

TEST_F(MonthDialog, ConfirmingNothingWarnsAndStaysOpenThenCancelGivesNone) {
    QString box_title, box_text;
    bool still_open = false;
    // Two steps are queued for two windows. The second answers the warning that opens inside
    // confirm(), while the first is still running.
    script_.answers->then([&](QWidget& w) {
        confirm(w);  // returns once the warning is answered
        still_open = w.isVisible();
        // The dialog is still open after the warning, so without this click pilih would not
        // return.
        test::click_button(w, QStringLiteral("❌ BATAL"));
    });
    script_.answers->then([&](QWidget& box) {
        box_title = box.windowTitle();
        if (auto* message = qobject_cast<QMessageBox*>(&box)) box_text = message->text();
        test::click_box_button(box, QMessageBox::Ok);
    });
    EXPECT_EQ(MasaSelector::pilih(parent_.get()), std::nullopt);
    EXPECT_EQ(box_title, QStringLiteral("Peringatan"));
    EXPECT_EQ(box_text, QStringLiteral("Anda belum memilih bulan satupun!"));
    EXPECT_TRUE(still_open);
}

TEST_F(MonthDialog, TheCloseButtonGivesNone) {
    script_.answers->then([](QWidget& w) {
        // A tick made before closing must not leak into the result.
        tick(w, QStringLiteral("Mei"));
        test::press_close(w);
    });
    EXPECT_EQ(MasaSelector::pilih(parent_.get()), std::nullopt);
}

TEST_F(MonthDialog, SitsOverItsParent) {
    QPoint place;
    QSize size;
    script_.answers->then([&](QWidget& w) {
        // The timer's references to place and size stay valid because pilih cannot return before
        // this click closes the dialog. Using w as context drops the timer if the window goes
        // first.
        QTimer::singleShot(120, &w, [&place, &size, &w] {  // after the 50 ms placement over the parent
            place = w.pos();
            size = w.size();
            test::click_button(w, QStringLiteral("❌ BATAL"));
        });
    });
    // near the bottom right corner of the screen: kept 20 from its right and 40 from its bottom edge
    const QSize screen = test::screen();
    // Centred on the 500 x 400 parent, the dialog would start at width - 300 + 250 - 230 = width -
    // 280 and run past the right edge with its 460 pixels, so it is moved back to width - 480.
    parent_->move(screen.width() - 300, screen.height() - 200);
    MasaSelector::pilih(parent_.get());
    EXPECT_EQ(size, QSize(460, 520));
    EXPECT_EQ(place, QPoint(screen.width() - 460 - 20, screen.height() - 520 - 40));
}

TEST_F(MonthDialog, Screenshots) {
    for (auto appearance : {Appearance::light, Appearance::dark}) {
        // This setting outlives the dialog; the fixture's TearDown sets it back.
        set_dialog_appearance(appearance);
        script_.answers->then([appearance](QWidget& w) {
            tick(w, QStringLiteral("Januari"));
            tick(w, QStringLiteral("Juli"));
            test::save_screenshot(w, QStringLiteral("month_%1").arg(test::appearance_name(appearance)));
            test::click_button(w, QStringLiteral("❌ BATAL"));
        });
        MasaSelector::pilih(parent_.get());
    }
}

}  // namespace
}  // namespace pellum::dialogs
