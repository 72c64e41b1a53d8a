#pragma once
// The script that the page finds before its own: it defines window.PellumDesktopAPI
// over the web channel and then raises the window event "pellumready".

#include <QString>

namespace pellum::shell::host {

// Qt's qwebchannel.js followed by our shim. `host_object` is the name under which
// the page bridge is published on the channel.
QString bridge_bootstrap_script(const QString& host_object);

}  // namespace pellum::shell::host
