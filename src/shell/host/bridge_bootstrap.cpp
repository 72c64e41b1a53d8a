/*
 * Assembles the script that gives the page its API object. In the shim each call takes a new
 * number, waits in a map under it and goes out through invoke; replied finds the call by that
 * number, removes it and settles its promise, so answers may arrive in any order. The API object
 * exists only once the channel has connected, which is why an event announces it.
 */
#include "shell/host/bridge_bootstrap.h"

#include <QFile>
#include <stdexcept>

#include "shell/bridge_methods.h"

namespace pellum::shell::host {
namespace {

// Every method returns a Promise of the method's answer; a failed call rejects it
// with an Error carrying the failure's message.
constexpr char kShim[] = R"JS(
(function () {
  'use strict';
  var names = __NAMES__;
  var pending = new Map();
  var nextId = 1;
  new QWebChannel(qt.webChannelTransport, function (channel) {
    var host = channel.objects[__HOST__];
    host.replied.connect(function (id, ok, text) {
      var call = pending.get(id);
      if (!call) return;
      pending.delete(id);
      if (!ok) { call.reject(new Error(text)); return; }
      try { call.resolve(JSON.parse(text)); } catch (err) { call.reject(err); }
    });
    var api = {};
    names.forEach(function (name) {
      api[name] = function () {
        var args = JSON.stringify(Array.prototype.slice.call(arguments));
        return new Promise(function (resolve, reject) {
          var id = nextId++;
          pending.set(id, { resolve: resolve, reject: reject });
          host.invoke(id, name, args);
        });
      };
    });
    Object.defineProperty(window, 'PellumDesktopAPI', { value: Object.freeze(api), enumerable: true });
    window.dispatchEvent(new Event('pellumready'));
  });
})();
)JS";

QString web_channel_library() {
    QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("qwebchannel.js is missing from the Qt resources");
    return QString::fromUtf8(file.readAll());
}

}  // namespace

QString bridge_bootstrap_script(const QString& host_object) {
    QString names = QStringLiteral("[");
    for (const auto& name : bridge_method_names()) {
        // The text starts as "[", so a size above 1 means a name is already there: a and b give
        // ["a","b"]. Names go in unescaped and must hold no quotes or backslashes.
        if (names.size() > 1) names += QLatin1Char(',');
        names += QLatin1Char('"') + QString::fromStdString(name) + QLatin1Char('"');
    }
    names += QLatin1Char(']');
    QString shim = QString::fromLatin1(kShim);
    shim.replace(QStringLiteral("__NAMES__"), names);
    shim.replace(QStringLiteral("__HOST__"), QLatin1Char('"') + host_object + QLatin1Char('"'));
    // The library comes first because the shim uses QWebChannel as soon as it runs.
    return web_channel_library() + QLatin1Char('\n') + shim;
}

}  // namespace pellum::shell::host
