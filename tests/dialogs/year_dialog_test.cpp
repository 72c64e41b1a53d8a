/*
 * Types into the year dialog as a user would and checks the year it returns, or nullopt after a
 * cancel. Every tanya() call needs a step queued beforehand, since it blocks until the dialog
 * ends. A refused entry opens a warning box inside the dialog's own step, so such a test also
 * needs one queued step per box, behind the dialog's.
 */
#include "dialogs/year_dialog.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include "dialog_fixture.h"
#include "dialogs/tax_year.h"

namespace pellum::dialogs {
namespace {

using YearDialog = test::DialogTest;

QLineEdit* entry_of(QWidget& w) { return w.findChild<QLineEdit*>(); }

// setText() replaces the year the dialog starts with; the key then goes to the entry field, so the
// dialog has to react to Return and Escape from there.
void type_and_press(QWidget& w, const QString& text, Qt::Key key) {
    entry_of(w)->setText(text);
    QTest::keyClick(entry_of(w), key);
}

TEST_F(YearDialog, StartsWithThisYearAndItsPlaceholder) {
    QString text, placeholder, title;
    QSize size;
    bool focused = false;
    script_.answers->then([&](QWidget& w) {
        text = entry_of(w)->text();
        placeholder = entry_of(w)->placeholderText();
        title = w.windowTitle();
        size = w.size();
        focused = w.focusWidget() == entry_of(w);
        // Return without typing must accept the year already filled in.
        QTest::keyClick(entry_of(w), Qt::Key_Return);
    });
    EXPECT_EQ(InputTahunDialog::tanya(parent_.get()), tahun_sekarang());
    EXPECT_EQ(text, QString::fromStdString(tahun_sekarang()));
    EXPECT_EQ(placeholder, QStringLiteral("Contoh: 2026"));
    EXPECT_EQ(title, QStringLiteral("Input Tahun Pajak - Pellum by Dravo"));
    EXPECT_EQ(size, QSize(360, 240));
    EXPECT_TRUE(focused);
}

TEST_F(YearDialog, FourDigitsAreTheAnswer) {
    struct Case {
        const char* typed;
        const char* year;
    };
    // The answer is the trimmed text: " 2026 " comes back as "2026". "0000" passes, as no range is
    // checked.
    for (const auto& c : {Case{" 2026 ", "2026"}, Case{"0000", "0000"}, Case{"1999", "1999"}}) {
        script_.answers->then([&](QWidget& w) { type_and_press(w, QString::fromUtf8(c.typed), Qt::Key_Return); });
        EXPECT_EQ(InputTahunDialog::tanya(parent_.get()), std::optional<std::string>(c.year)) << c.typed;
    }
    script_.answers->then([](QWidget& w) {
        entry_of(w)->setText(QStringLiteral("2030"));
        test::click_button(w, QStringLiteral("✅ OK"));
    });
    EXPECT_EQ(InputTahunDialog::tanya(parent_.get()), std::optional<std::string>("2030"));
}

TEST_F(YearDialog, AnythingElseWarnsAndKeepsTheDialogOpen) {
    // None, two and five characters, a letter O among digits, and four full-width digits, which
    // are not ASCII.
    const QStringList refused{QString(), QStringLiteral("26"), QStringLiteral("20266"), QStringLiteral("2O26"),
                              QStringLiteral("２０２６")};
    QStringList box_titles, box_texts;
    std::vector<bool> still_open;
    bool boxes_on_top = true;
    // Runs for as long as the dialog is open. Each Return starts a nested event loop for the
    // warning box, and `still_open` records afterwards that the dialog survived it.
    script_.answers->then([&](QWidget& w) {
        for (const QString& typed : refused) {
            type_and_press(w, typed, Qt::Key_Return);  // returns once the warning box is answered
            still_open.push_back(w.isVisible());
        }
        // Ends the dialog without an answer, as none of the entries was accepted.
        QTest::keyClick(entry_of(w), Qt::Key_Escape);
    });
    // Queued after the dialog's step because windows take steps in opening order: the dialog takes
    // the first, then the five boxes take one each. With too few steps, a box would be closed as
    // unexpected and its title and text not recorded.
    for (qsizetype i = 0; i < refused.size(); ++i) {
        script_.answers->then([&](QWidget& box) {
            box_titles << box.windowTitle();
            // Stays false once one box lacks the flag.
            boxes_on_top = boxes_on_top && box.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            if (auto* message = qobject_cast<QMessageBox*>(&box)) box_texts << message->text();
            test::click_box_button(box, QMessageBox::Ok);
        });
    }
    EXPECT_EQ(InputTahunDialog::tanya(parent_.get()), std::nullopt);
    EXPECT_EQ(box_titles, QStringList(refused.size(), QStringLiteral("Error")));
    EXPECT_EQ(box_texts, QStringList(refused.size(), QStringLiteral("Masukkan 4 digit tahun yang valid!")));
    EXPECT_EQ(still_open, std::vector<bool>(refused.size(), true));
    EXPECT_TRUE(boxes_on_top);  // above the dialog, which stays on top itself
}

TEST_F(YearDialog, EscapeBatalAndCloseCancel) {
    // Every way out must give nullopt, even though the field holds a valid year from the start.
    for (auto step : std::vector<test::ScriptedAnswers::Step>{
             [](QWidget& w) { QTest::keyClick(entry_of(w), Qt::Key_Escape); },
             [](QWidget& w) { test::click_button(w, QStringLiteral("Batal")); },
             [](QWidget& w) { test::press_close(w); }}) {
        script_.answers->then(step);
        EXPECT_EQ(InputTahunDialog::tanya(parent_.get()), std::nullopt);
    }
}

TEST_F(YearDialog, Screenshots) {
    for (auto appearance : {Appearance::light, Appearance::dark}) {
        set_dialog_appearance(appearance);
        script_.answers->then([appearance](QWidget& w) {
            // A fixed year keeps the picture from changing with the calendar.
            entry_of(w)->setText(QStringLiteral("2026"));
            test::save_screenshot(w, QStringLiteral("year_%1").arg(test::appearance_name(appearance)));
            test::click_button(w, QStringLiteral("Batal"));
        });
        InputTahunDialog::tanya(parent_.get());
    }
}

}  // namespace
}  // namespace pellum::dialogs
