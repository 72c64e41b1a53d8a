#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace pellum::test {

// The one QApplication of the test program, made on first use (main thread).
void ensure_qt_app();

// Keeps the event loop running until `done` holds or 10 s have passed.
bool process_events_until(const std::function<bool()>& done);

// Saves a picture of `window` as <name>.png in the build's screenshot folder and
// fails the test unless the file holds the whole window, showing something.
void save_screenshot(QWidget& window, const QString& name);

}  // namespace pellum::test
