#include "shell/host/app_page.h"

#include "platform/desktop.h"
#include "platform/seam.h"
#include "shell/host/page_scheme.h"

namespace pellum::shell::host {
namespace {

bool is_own_document(const QUrl& url) {
    return url.adjusted(QUrl::RemoveFragment | QUrl::RemoveQuery) == page_url();
}

// Stands in for a window the page opened: its first address goes to the browser,
// then it goes away without ever showing.
class OutsideLinkPage final : public QWebEnginePage {
public:
    OutsideLinkPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
        open_outside(url);
        deleteLater();
        return false;
    }
};

}  // namespace

void open_outside(const QUrl& url) {
    if (url.scheme() != QLatin1String("https") || url.host().isEmpty()) return;
    try {
        platform::use<platform::Desktop>().open_path(url.toString(QUrl::FullyEncoded).toStdString());
    } catch (...) {
    }
}

AppPage::AppPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {}

bool AppPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool is_main_frame) {
    // The document loads once: a reload, or a second load of it, would wipe the
    // console and run the page's set-up again in the middle of a mission.
    if (is_main_frame && is_own_document(url) && !loaded_ && type != NavigationTypeReload) {
        loaded_ = true;
        return true;
    }
    if (type == NavigationTypeLinkClicked) open_outside(url);
    return false;
}

QWebEnginePage* AppPage::createWindow(WebWindowType) { return new OutsideLinkPage(profile(), this); }

}  // namespace pellum::shell::host
