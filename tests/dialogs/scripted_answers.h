#pragma once
// Answers the program's dialogs and boxes in a test, in the order they open,
// so that no test waits for a person.

#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "dialogs/dialog_wait.h"
#include "platform/seam.h"

class QWidget;

namespace pellum::test {

class ScriptedAnswers final : public dialogs::DialogObserver {
public:
    using Step = std::function<void(QWidget&)>;

    // The next window that opens gets `step`, run from its event loop.
    ScriptedAnswers& then(Step step);
    // The next window that opens fails to show: opened() throws `text`.
    ScriptedAnswers& then_fail(const std::string& text);

    void opened(QWidget& window) override;

    // Titles of every window opened, in order.
    std::vector<QString> titles;
    // Windows that opened with no step left; closed at once so the test goes on.
    int unexpected = 0;

private:
    std::deque<std::variant<Step, std::string>> steps_;
};

// Installs a fresh script for the scope of a test.
class ScriptedScope {
public:
    ScriptedScope() : answers(std::make_shared<ScriptedAnswers>()), override_(answers) {}
    std::shared_ptr<ScriptedAnswers> answers;

private:
    platform::Override<dialogs::DialogObserver> override_;
};

// Clicks the push button of `window` that shows `text`; fails the test when there is none.
void click_button(QWidget& window, const QString& text);
// The message box's own button (Yes, No, OK).
void click_box_button(QWidget& box, int standard_button);
// Presses the window's close button.
void press_close(QWidget& window);

}  // namespace pellum::test
