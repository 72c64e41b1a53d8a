/*
 * Drives the confirmation dialog without a user. Each test queues a step with the fixture's
 * scripted answers and then calls tanya, which shows the dialog and returns the answer as a bool.
 * The step receives the dialog's widget, so it can look at it, press a button or close it. It has
 * to be queued first, because tanya returns only when the dialog is over.
 */
#include "dialogs/confirm_dialog.h"

#include <QLabel>

#include "dialog_fixture.h"

namespace pellum::dialogs {
namespace {

using ConfirmDialog = test::DialogTest;

TEST_F(ConfirmDialog, ButtonsAndCloseGiveTheAnswer) {
    struct Case {
        test::ScriptedAnswers::Step step;
        bool expected;
    };
    // Only the continue button counts as consent; closing the window must give the same answer as
    // the cancel button.
    for (const auto& c : {Case{[](QWidget& w) { test::click_button(w, QStringLiteral("✅ Lanjutkan")); }, true},
                          Case{[](QWidget& w) { test::click_button(w, QStringLiteral("❌ Batal")); }, false},
                          Case{[](QWidget& w) { test::press_close(w); }, false}}) {
        script_.answers->then(c.step);
        EXPECT_EQ(NativeAppConfirmDialog::tanya(parent_.get(), QStringLiteral("Konfirmasi"), QStringLiteral("Lanjut?")),
                  c.expected);
    }
}

TEST_F(ConfirmDialog, AnApplicationQuittingMeanwhileRefusesAndLeavesNoWindow) {
    // Ends the event loop with neither button pressed. The answer must still be a refusal, and no
    // dialog may remain as a child of the parent.
    script_.answers->then([](QWidget&) { QCoreApplication::exit(0); });
    EXPECT_FALSE(NativeAppConfirmDialog::tanya(parent_.get(), QStringLiteral("Konfirmasi"), QStringLiteral("Lanjut?")));
    EXPECT_TRUE(parent_->findChildren<NativeAppConfirmDialog*>().isEmpty());
}

TEST_F(ConfirmDialog, LooksAndSitsAsItShould) {
    // The dialog is gone once tanya returns, so the step copies what it sees into these variables
    // and the checks follow afterwards.
    QSize size, minimum, maximum;
    QPoint place;
    bool modal = false, on_top = false, logo = false, owned = false, icon = false;
    QStringList texts;
    script_.answers->then([&](QWidget& w) {
        size = w.size();
        minimum = w.minimumSize();
        maximum = w.maximumSize();
        place = w.pos();
        modal = w.isModal();
        on_top = w.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        owned = w.parentWidget() == parent_.get();
        logo = test::shows_logo(w);
        icon = !w.windowIcon().isNull();
        for (auto* label : w.findChildren<QLabel*>()) texts << label->text();
        test::click_button(w, QStringLiteral("❌ Batal"));
    });
    NativeAppConfirmDialog::tanya(parent_.get(), QStringLiteral("Judul <b>tebal</b>"), QStringLiteral("Baris satu\nBaris dua"));
    EXPECT_EQ(size, QSize(480, 260));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    EXPECT_EQ(minimum, maximum);
    // Centred, but never closer than 20 to the left or top edge. A 1920 by 1080 screen gives (720,
    // 410); at a width of 500 the sum is 250 - 240 = 10, so 20 is used.
    EXPECT_EQ(place, QPoint(std::max(20, test::screen().width() / 2 - 240), std::max(20, test::screen().height() / 2 - 130)));
    EXPECT_TRUE(modal);
    EXPECT_TRUE(on_top);
    EXPECT_TRUE(owned);
    EXPECT_TRUE(logo);
    EXPECT_TRUE(icon);
    EXPECT_TRUE(texts.contains(QStringLiteral("Judul <b>tebal</b>")));  // shown as written, never as markup
    EXPECT_TRUE(texts.contains(QStringLiteral("Baris satu\nBaris dua")));
}

TEST_F(ConfirmDialog, Screenshots) {
    for (auto appearance : {Appearance::light, Appearance::dark}) {
        // Set before the dialog is built, so that each picture shows the appearance in its file
        // name.
        set_dialog_appearance(appearance);
        script_.answers->then([appearance](QWidget& w) {
            test::save_screenshot(w, QStringLiteral("confirm_%1").arg(test::appearance_name(appearance)));
            test::click_button(w, QStringLiteral("✅ Lanjutkan"));
        });
        NativeAppConfirmDialog::tanya(parent_.get(), QStringLiteral("Konfirmasi Pellum by Dravo"),
                                      QStringLiteral("Apakah profil wajib pajak yang tampil sudah benar?\n"
                                                     "Tekan Lanjutkan untuk memulai misi."));
    }
}

}  // namespace
}  // namespace pellum::dialogs
