/*
 * Blocks the caller in a nested event loop until a shown window is destroyed, after giving the
 * observer its turn.
 */
#include "dialogs/dialog_wait.h"

#include <QEventLoop>
#include <QPointer>
#include <QWidget>

#include "platform/seam.h"

namespace pellum::dialogs {
namespace {

class NoObserver final : public DialogObserver {
public:
    void opened(QWidget&) override {}
};

}  // namespace

std::shared_ptr<DialogObserver> DialogObserver::system() { return std::make_shared<NoObserver>(); }

void wait_until_destroyed(QWidget* window) {
    QPointer<QWidget> guard(window);
    try {
        platform::use<DialogObserver>().opened(*window);
    } catch (...) {
        delete guard.data();
        throw;
    }
    // The observer may already have destroyed the window; its destroyed() signal would then never
    // come and the loop would not end.
    if (guard) {
        QEventLoop loop;
        QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
        loop.exec();
    }
    delete guard.data();
}

}  // namespace pellum::dialogs
