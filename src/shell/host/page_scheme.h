#pragma once
// The page is served from a scheme of our own: its origin stays the same from run
// to run (so its storage persists), and its size is not bound by setHtml's limit.

#include <QByteArray>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

namespace pellum::shell::host {

// "pellum://app/index.html"
QUrl page_url();

// Makes the scheme known to the web engine; call once before the QApplication.
void register_page_scheme();

// Answers the page's address with the document; every other address fails.
class PageSchemeHandler final : public QWebEngineUrlSchemeHandler {
public:
    PageSchemeHandler(QByteArray document, QObject* parent);
    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    QByteArray document_;
};

}  // namespace pellum::shell::host
