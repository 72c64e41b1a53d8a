// The toolkit's own boxes as the program shows them: our Indonesian button words.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>

#include "dialogs/standard_boxes.h"
#include "qt_app.h"
#include "scripted_answers.h"

namespace pellum::dialogs {
namespace {

using platform::BoxAnswer;
using platform::BoxKind;

// One box to open, the button texts it must show and the answer expected for the button pressed.
struct BoxCase {
    BoxKind kind;
    QStringList buttons;  // sorted
    int pressed;          // the standard button the user presses
    BoxAnswer answer;
};

TEST(StandardBox, ButtonsSpeakIndonesianAndAnswerAsPressed) {
    test::ensure_qt_app();
    const BoxCase cases[] = {
        {BoxKind::question, {QStringLiteral("&Tidak"), QStringLiteral("&Ya")}, QMessageBox::Yes, BoxAnswer::yes},
        {BoxKind::question, {QStringLiteral("&Tidak"), QStringLiteral("&Ya")}, QMessageBox::No, BoxAnswer::declined},
        {BoxKind::info, {QStringLiteral("OK")}, QMessageBox::Ok, BoxAnswer::yes},
        {BoxKind::warning, {QStringLiteral("OK")}, QMessageBox::Ok, BoxAnswer::yes},
        {BoxKind::error, {QStringLiteral("OK")}, QMessageBox::Ok, BoxAnswer::yes},
    };
    // Each case gets its own script, so a step left over from one case cannot answer the next.
    for (const auto& c : cases) {
        test::ScriptedScope script;
        QStringList shown;
        script.answers->then([&](QWidget& w) {
            if (auto* box = qobject_cast<QMessageBox*>(&w))
                for (auto* button : box->buttons()) shown << button->text();
            // Named after the kind alone, so the two question cases write the same file and the
            // later one stays.
            test::save_screenshot(w, QStringLiteral("standard_box_%1").arg(static_cast<int>(c.kind)));
            // The button is found by its standard identifier and not by its text, so Yes must
            // still be Yes although it reads "&Ya".
            test::click_box_button(w, c.pressed);
        });
        const auto answer =
            tampilkan_kotak_standar(nullptr, c.kind, QStringLiteral("Pellum by Dravo"), QStringLiteral("Pesan uji."));
        // The order of buttons() can follow the platform's layout. Sorting makes it comparable:
        // "&Tidak" comes before "&Ya".
        shown.sort();
        EXPECT_EQ(shown, c.buttons) << static_cast<int>(c.kind);
        EXPECT_EQ(answer, c.answer) << static_cast<int>(c.kind);
        EXPECT_EQ(script.answers->unexpected, 0);
    }
}

}  // namespace
}  // namespace pellum::dialogs
