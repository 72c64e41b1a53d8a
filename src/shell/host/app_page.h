#pragma once
// The page of the app window. It shows only our own document: a link or a new
// window the page asks for opens in the user's browser (https only), and nothing
// else ever loads in the app window. It loads once: a reload is refused.

#include <QWebEnginePage>

namespace pellum::shell::host {

class AppPage final : public QWebEnginePage {
public:
    AppPage(QWebEngineProfile* profile, QObject* parent);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool is_main_frame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;

private:
    bool loaded_ = false;
};

// Hands an https address to the user's browser; any other address is refused.
void open_outside(const QUrl& url);

}  // namespace pellum::shell::host
