#pragma once
// The page's way into the bridge object, published on the web channel. Each call
// runs on a thread of its own, since one may block for many seconds (a dialog, a
// Telegram test, a manual update check) and the window must stay responsive; its
// answer comes back through `replied` on the GUI thread.

#include <QObject>
#include <QString>

#include <memory>

#include "shell/pellum_desktop_api.h"

namespace pellum::shell::host {

class PageBridge final : public QObject {
    Q_OBJECT
public:
    PageBridge(std::shared_ptr<PellumDesktopAPI> api, QObject* parent);

public slots:
    // `args_json`: the call's arguments as a JSON array.
    void invoke(int id, const QString& name, const QString& args_json);

signals:
    // ok: `json` is the answer as JSON text; otherwise the failure's message.
    void replied(int id, bool ok, const QString& json);

private:
    std::shared_ptr<PellumDesktopAPI> api_;
};

}  // namespace pellum::shell::host
