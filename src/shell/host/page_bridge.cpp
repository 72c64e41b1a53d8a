/*
 * Carries each page call to a thread of its own and its answer back to the GUI thread. The id
 * travels unchanged from invoke to replied, which lets the page match answers that finish out of
 * order.
 */
#include "shell/host/page_bridge.h"

#include <QCoreApplication>
#include <QPointer>

#include "shell/bridge_methods.h"
#include "shell/common/daemon_thread.h"

namespace pellum::shell::host {
namespace {

// From the call's thread to the GUI thread; dropped when the bridge is gone.
void post_reply(QPointer<PageBridge> bridge, int id, bool ok, const std::string& text) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    QMetaObject::invokeMethod(
        app,
        [bridge, id, ok, reply = QString::fromStdString(text)] {
            // Tested on the GUI thread, where the bridge is destroyed, so it cannot vanish between
            // the test and the emit.
            if (bridge) emit bridge->replied(id, ok, reply);
        },
        Qt::QueuedConnection);
}

}  // namespace

PageBridge::PageBridge(std::shared_ptr<PellumDesktopAPI> api, QObject* parent)
    : QObject(parent), api_(std::move(api)) {}

void PageBridge::invoke(int id, const QString& name, const QString& args_json) {
    // The thread holds its own share of the API object and only a weak pointer to the bridge, so
    // the window may close while a call is still running.
    start_daemon([api = api_, bridge = QPointer<PageBridge>(this), id, name = name.toStdString(),
                  args = args_json.toStdString()] {
        bool ok = false;
        std::string reply;
        try {
            const auto arguments = Json::parse(args.empty() ? std::string("[]") : args);
            reply = ascii_json(invoke_bridge_method(*api, name, arguments));
            // Reached only when both the call and the conversion to JSON succeeded; otherwise ok
            // stays false and reply carries a message.
            ok = true;
        } catch (const Json::parse_error&) {
            reply = "Panggilan " + name + " ditolak: argumennya bukan JSON.";
        } catch (const std::exception& e) {
            reply = e.what();
        } catch (...) {
            reply = "Panggilan " + name + " gagal.";
        }
        post_reply(bridge, id, ok, reply);
    });
}

}  // namespace pellum::shell::host
