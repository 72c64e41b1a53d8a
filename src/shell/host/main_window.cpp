/*
 * Builds the window around a web view and wires up what the page needs before loading it. The
 * constructor installs the scheme handler, the bootstrap script and the web channel first and
 * calls load last, since the page is fetched through the handler and its script expects the
 * channel. Afterwards the window runs scripts in the page until it is closed, and reports the
 * closing once.
 */
#include "shell/host/main_window.h"

#include <QCloseEvent>
#include <QIcon>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include "services/program_files.h"
#include "shell/host/app_page.h"
#include "shell/host/bridge_bootstrap.h"
#include "shell/host/page_bridge.h"
#include "shell/host/page_scheme.h"

namespace pellum::shell::host {
namespace {

// Used twice, for publishing the bridge on the channel and in the script that looks it up there;
// both must get the same name.
constexpr char kHostObject[] = "pellumHost";
constexpr char kProfileName[] = "Pellum";

QWebEngineProfile* make_profile(const std::filesystem::path& storage, QObject* parent) {
    // A profile made with a name keeps its data on disk; one made without a name would be off the
    // record and forget it.
    auto* profile = new QWebEngineProfile(QString::fromLatin1(kProfileName), parent);
    const auto folder = QString::fromStdString(storage.string());
    profile->setPersistentStoragePath(folder);
    profile->setCachePath(folder + QStringLiteral("/Cache"));
    profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
    return profile;
}

QWebEngineScript bootstrap_script() {
    QWebEngineScript script;
    script.setName(QStringLiteral("pellum-bridge"));
    script.setSourceCode(bridge_bootstrap_script(QString::fromLatin1(kHostObject)));
    // Injected before the document's own scripts run, so they can listen for the ready event in
    // time.
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    // The page's scripts live in the main world; from an isolated one the API object would be
    // invisible to them.
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    return script;
}

}  // namespace

MainWindow::MainWindow(const MainWindowSpec& spec, std::shared_ptr<PellumDesktopAPI> api,
                       std::function<void()> on_closed)
    : on_closed_(std::move(on_closed)) {
    const QColor background(QString::fromStdString(spec.background));
    setWindowTitle(QString::fromStdString(spec.title));
    resize(spec.width, spec.height);
    setMinimumSize(spec.min_width, spec.min_height);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, background);
    setPalette(palette);
    // Paints the spec's colour behind the view, and the page gets the same colour below, so the
    // window does not flash another one while the document loads.
    setAutoFillBackground(true);

    profile_ = make_profile(spec.storage_folder, this);
    auto* scheme_handler = new PageSchemeHandler(QByteArray::fromStdString(spec.document), this);
    profile_->installUrlSchemeHandler(page_url().scheme().toLatin1(), scheme_handler);
    profile_->scripts()->insert(bootstrap_script());

    auto* channel = new QWebChannel(this);
    // The bridge is a child of the window and goes with it; calls still running must cope with
    // that.
    channel->registerObject(QString::fromLatin1(kHostObject), new PageBridge(std::move(api), this));

    page_ = new AppPage(profile_, this);
    page_->setBackgroundColor(background);
    page_->setWebChannel(channel);

    view_ = new QWebEngineView(this);
    view_->setPage(page_);
    // The engine's own menu (Back, Reload, View source...) is not part of this program.
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    page_->load(page_url());
}

MainWindow::~MainWindow() {
    // Qt deletes children in the order they were added, which would take the profile before the
    // page that uses it. Deleting the view and then the page here keeps the profile alive longest.
    delete view_;
    delete page_;
}

void MainWindow::run_script(const QString& script) {
    if (!closed_) page_->runJavaScript(script);
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!icon_applied_) apply_program_icon();
}

// The host owns its window, so the icon is set here directly when it first shows.
void MainWindow::apply_program_icon() {
    // Set before the lookup, so a missing or unreadable icon is not tried again each time the
    // window is shown.
    icon_applied_ = true;
    const auto path = services::get_app_icon_path();
    if (!path) return;
    const QIcon icon(QString::fromStdString(path->string()));
    if (!icon.isNull()) setWindowIcon(icon);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (closed_) return;
    // Set before the callback, so is_closed already holds inside it and a further close event
    // cannot call it twice.
    closed_ = true;
    if (on_closed_) on_closed_();
}

}  // namespace pellum::shell::host
