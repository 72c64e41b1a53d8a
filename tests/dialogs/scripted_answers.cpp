/*
 * Plays back queued answers as windows open, and presses their buttons. opened() takes one entry
 * from the front of the queue per window, so steps must be queued in opening order, including
 * boxes opened from within another step.
 */
#include "scripted_answers.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace pellum::test {

ScriptedAnswers& ScriptedAnswers::then(Step step) {
    steps_.emplace_back(std::move(step));
    return *this;
}

ScriptedAnswers& ScriptedAnswers::then_fail(const std::string& text) {
    steps_.emplace_back(text);
    return *this;
}

void ScriptedAnswers::opened(QWidget& window) {
    titles.push_back(window.windowTitle());
    QPointer<QWidget> target(&window);
    if (steps_.empty()) {
        ++unexpected;
        // Closing is put off to the event loop, because the window is still being opened while
        // this runs.
        QTimer::singleShot(0, &window, [target] {
            if (target) target->close();
        });
        return;
    }
    // The entry leaves the queue before it is used, so a window opened by the step, or after the
    // throw, gets the following entry.
    auto next = std::move(steps_.front());
    steps_.pop_front();
    if (auto* failure = std::get_if<std::string>(&next)) throw std::runtime_error(*failure);
    QTimer::singleShot(0, &window, [target, step = std::get<Step>(std::move(next))] {
        if (target) step(*target);
    });
}

void click_button(QWidget& window, const QString& text) {
    for (auto* button : window.findChildren<QPushButton*>()) {
        // Qt writes a literal ampersand as "&&", so a button set to "A && B" is found as "A & B".
        // A single mnemonic "&" stays and must be part of `text`.
        if (button->text().replace(QStringLiteral("&&"), QStringLiteral("&")) == text) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    ADD_FAILURE() << "no button " << text.toStdString() << " in " << window.windowTitle().toStdString();
    // Without this the call that waits for the window would not return after the failure.
    window.close();
}

void click_box_button(QWidget& box, int standard_button) {
    auto* message_box = qobject_cast<QMessageBox*>(&box);
    QAbstractButton* button =
        message_box ? message_box->button(static_cast<QMessageBox::StandardButton>(standard_button)) : nullptr;
    // Null both when the window is no message box and when the box lacks that button.
    if (!button) {
        ADD_FAILURE() << box.windowTitle().toStdString() << " has no such box button";
        box.close();
        return;
    }
    button->click();
}

void press_close(QWidget& window) { window.close(); }

}  // namespace pellum::test
