#pragma once
// The program's one top-level window: the web view with our page, its own
// persistent web profile, and the page bridge on a web channel.

#include <QWidget>

#include <functional>
#include <memory>

#include "shell/pellum_desktop_api.h"
#include "shell/startup.h"

class QWebEngineProfile;
class QWebEngineView;

namespace pellum::shell::host {

class AppPage;

class MainWindow final : public QWidget {
public:
    MainWindow(const MainWindowSpec& spec, std::shared_ptr<PellumDesktopAPI> api, std::function<void()> on_closed);
    ~MainWindow() override;

    // The page's script runs it; the result is not used.
    void run_script(const QString& script);
    QWebEngineView* view() const { return view_; }
    // The user has closed it; it never shows again.
    bool is_closed() const { return closed_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void apply_program_icon();

    std::function<void()> on_closed_;
    bool icon_applied_ = false;
    bool closed_ = false;
    // Children of the window; the page must go before its profile.
    QWebEngineProfile* profile_ = nullptr;
    AppPage* page_ = nullptr;
    QWebEngineView* view_ = nullptr;
};

}  // namespace pellum::shell::host
