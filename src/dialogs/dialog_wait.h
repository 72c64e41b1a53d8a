#pragma once
// How a shown dialog or box waits for its answer, and the seam through which
// tests give that answer instead of a person.

#include <memory>

class QWidget;

namespace pellum::dialogs {

// Told of every dialog and box once it is on screen, on the GUI thread, before
// the caller starts waiting. The system's observer does nothing; a test installs
// one with platform::Override<DialogObserver> that clicks and types its answer.
// An exception thrown here counts as a failure to show the window: the window
// is deleted and the exception reaches the dialog's caller.
class DialogObserver {
public:
    virtual ~DialogObserver() = default;
    virtual void opened(QWidget& window) = 0;

    static std::shared_ptr<DialogObserver> system();
};

// Tells the observer about the shown `window`, then keeps the event loop running
// until `window` has been destroyed. A window still there when the loop is ended
// from outside (the application quits) is deleted here.
void wait_until_destroyed(QWidget* window);

}  // namespace pellum::dialogs
