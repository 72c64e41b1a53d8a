/*
 * Lets code on other threads work with the main window. Scripts are posted and the caller goes on
 * at once; dialogs and window changes go through run_on_gui_thread and look up the window only
 * once they are there. The weak pointer becomes null when the window is destroyed, and a closed
 * window that still exists counts as gone too.
 */
#include "shell/host/qt_web_window.h"

#include <QCoreApplication>
#include <QFileDialog>

#include <stdexcept>

#include "dialogs/dialog_texts.h"
#include "dialogs/gui_thread.h"
#include "shell/host/dialog_filter.h"

namespace pellum::shell::host {

QtWebWindow::QtWebWindow(MainWindow* window) : window_(window) {}

MainWindow& QtWebWindow::living_window() const {
    // To be called on the GUI thread only, since the window could otherwise close between this
    // test and the use of the reference.
    if (!window_ || window_->is_closed()) throw std::runtime_error("the window is closed");
    return *window_;
}

void QtWebWindow::evaluate_script(const std::string& js_code) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    // Queued even on the GUI thread, so that scripts run in the order they came.
    QMetaObject::invokeMethod(
        app,
        [window = window_, script = QString::fromStdString(js_code)] {
            // Checked when the script's turn comes, not when it was queued, as the window may have
            // been destroyed in between.
            if (window) window->run_script(script);
        },
        Qt::QueuedConnection);
}

std::vector<std::string> QtWebWindow::open_file_dialog(const std::vector<std::string>& filters) {
    return dialogs::run_on_gui_thread<std::vector<std::string>>([this, filter = dialog_filter(filters)] {
        dialogs::use_indonesian_dialog_texts();  // before the dialog exists: it reads them when made
        // The window is the dialog's parent, so the dialog opens over it; with the window closed
        // this throws before a dialog is made.
        QFileDialog dialog(&living_window());
        dialogs::label_in_indonesian(dialog, QStringLiteral("Buka"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilter(filter);
        // An empty list means the user cancelled. Otherwise it holds one path, since ExistingFile
        // allows a single choice.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::vector<std::string>{};
        return std::vector<std::string>{dialog.selectedFiles().first().toStdString()};
    });
}

std::optional<std::string> QtWebWindow::save_file_dialog(const std::string& proposed_name,
                                                         const std::vector<std::string>& filters) {
    return dialogs::run_on_gui_thread<std::optional<std::string>>(
        [this, proposed = QString::fromStdString(proposed_name), filter = dialog_filter(filters)] {
            dialogs::use_indonesian_dialog_texts();
            QFileDialog dialog(&living_window());
            dialogs::label_in_indonesian(dialog, QStringLiteral("Simpan"));
            // Switches the dialog from opening to saving, so the proposed name may be a file that
            // does not exist yet.
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setNameFilter(filter);
            dialog.selectFile(proposed);
            // Cancelling gives no value, which keeps it distinct from any path.
            if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::optional<std::string>{};
            return std::optional<std::string>{dialog.selectedFiles().first().toStdString()};
        });
}

void QtWebWindow::set_on_top(bool on_top) {
    dialogs::run_on_gui_thread<void>([this, on_top] {
        auto& window = living_window();
        // Changing a window flag hides the window; show it again as it was.
        window.setWindowFlag(Qt::WindowStaysOnTopHint, on_top);
        // A closed window cannot reappear through this, because living_window has already thrown
        // for it.
        window.show();
    });
}

void QtWebWindow::maximize() {
    dialogs::run_on_gui_thread<void>([this] { living_window().showMaximized(); });
}

void QtWebWindow::show() {
    dialogs::run_on_gui_thread<void>([this] {
        auto& window = living_window();
        window.show();
        // Showing a window that is already visible does not bring it forward; raising puts it
        // above the others and activating asks for the keyboard focus.
        window.raise();
        window.activateWindow();
    });
}

}  // namespace pellum::shell::host
