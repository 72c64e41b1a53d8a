/*
 * Registers the page's own URL scheme and serves the one document under it from memory.
 * Registration must come before the application object, the handler later, on the profile.
 */
#include "shell/host/page_scheme.h"

#include <QBuffer>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace pellum::shell::host {
namespace {

// Must equal the scheme in page_url, from which the window takes the name for its handler.
constexpr char kScheme[] = "pellum";

}  // namespace

QUrl page_url() { return QUrl(QStringLiteral("pellum://app/index.html")); }

void register_page_scheme() {
    // An unknown name yields a scheme with an empty name, so this is true only on a repeated call.
    if (QWebEngineUrlScheme::schemeByName(kScheme).name() == kScheme) return;
    QWebEngineUrlScheme scheme(kScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme |
                    QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
}

PageSchemeHandler::PageSchemeHandler(QByteArray document, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), document_(std::move(document)) {}

void PageSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
    if (job->requestUrl().adjusted(QUrl::RemoveFragment | QUrl::RemoveQuery) != page_url()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // As a child of the job, the buffer lives as long as the engine may read from it and is freed
    // with it.
    auto* body = new QBuffer(job);
    body->setData(document_);
    job->reply(QByteArrayLiteral("text/html;charset=utf-8"), body);
}

}  // namespace pellum::shell::host
