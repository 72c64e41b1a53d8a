/*
 * Opens the warning dialog and checks how it ends, looks and is placed. tampilkan() blocks until
 * the window closes, so the closing step is queued before each call, and anything worth checking
 * is copied out from inside that step.
 */
#include "dialogs/warning_dialog.h"

#include <QLabel>

#include "dialog_fixture.h"

namespace pellum::dialogs {
namespace {

using WarningDialog = test::DialogTest;

TEST_F(WarningDialog, MengertiOrTheCloseButtonEndIt) {
    script_.answers->then([](QWidget& w) { test::click_button(w, QStringLiteral("Mengerti")); });
    NativeWarningDialog::tampilkan(parent_.get(), QStringLiteral("Perhatian"), QStringLiteral("Isi"));
    script_.answers->then([](QWidget& w) { test::press_close(w); });
    NativeWarningDialog::tampilkan(parent_.get(), QStringLiteral("Perhatian"), QStringLiteral("Isi"));
    // The call returns no answer to compare, so the two recorded titles are the proof that both
    // windows opened.
    EXPECT_EQ(script_.answers->titles.size(), 2u);
}

TEST_F(WarningDialog, LooksAndSitsAsItShould) {
    QSize size;
    QPoint place;
    bool modal = false, logo = false;
    QStringList texts;
    // Size, position and modality are read while the window is up.
    script_.answers->then([&](QWidget& w) {
        size = w.size();
        place = w.pos();
        modal = w.isModal();
        logo = test::shows_logo(w);
        for (auto* label : w.findChildren<QLabel*>()) texts << label->text();
        test::click_button(w, QStringLiteral("Mengerti"));
    });
    NativeWarningDialog::tampilkan(parent_.get(), QStringLiteral("Perhatian"), QStringLiteral("Isi pesan"));
    EXPECT_EQ(size, QSize(480, 280));
    // Half the dialog's 480 by 280 is taken off the middle of the screen. On an 800 by 800 screen
    // the corner would be at (160, 260).
    EXPECT_EQ(place, QPoint(test::screen().width() / 2 - 240, test::screen().height() / 2 - 140));
    EXPECT_TRUE(modal);
    EXPECT_TRUE(logo);
    EXPECT_TRUE(texts.contains(QStringLiteral("⚠️ Perhatian")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Isi pesan")));
}

TEST_F(WarningDialog, Screenshots) {
    for (auto appearance : {Appearance::light, Appearance::dark}) {
        // Set before the dialog is built, so that each round's picture shows its own appearance.
        set_dialog_appearance(appearance);
        script_.answers->then([appearance](QWidget& w) {
            test::save_screenshot(w, QStringLiteral("warning_%1").arg(test::appearance_name(appearance)));
            test::click_button(w, QStringLiteral("Mengerti"));
        });
        NativeWarningDialog::tampilkan(parent_.get(), QStringLiteral("Peringatan Sistem"),
                                       QStringLiteral("File Excel belum dipilih.\nPilih file kredit terlebih dahulu "
                                                      "sebelum menjalankan misi."));
    }
}

}  // namespace
}  // namespace pellum::dialogs
