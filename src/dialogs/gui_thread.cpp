/*
 * Recognises a widget application by casting the application instance, and compares the caller's
 * thread with that application's.
 */
#include "dialogs/gui_thread.h"

#include <QApplication>

namespace pellum::dialogs {

QCoreApplication* gui_application() { return qobject_cast<QApplication*>(QCoreApplication::instance()); }

bool on_gui_thread() {
    QCoreApplication* app = gui_application();
    return app && QThread::currentThread() == app->thread();
}

}  // namespace pellum::dialogs
