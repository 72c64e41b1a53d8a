/*
 * Gives dialogs their icon, logo and position. Missing image files are not errors: the icon stays
 * as it was and the logo functions return nothing, so a dialog must be able to do without them.
 * Placement takes the screen's size first and then moves the window to the corner computed from
 * it.
 */
#include "dialogs/window_look.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "dialogs/placement.h"
#include "services/program_files.h"

namespace pellum::dialogs {
namespace {

void set_icon(QWidget* window, const QString& icon_path) {
    const QIcon icon(icon_path);
    // A null icon is not set, so the window keeps the one it has.
    if (!icon.isNull()) window->setWindowIcon(icon);
}

}  // namespace

void terapkan_icon_jendela(QWidget* window) {
    const auto icon_path = services::get_app_icon_path();
    if (!icon_path || icon_path->empty() || !window) return;
    const QString path = QString::fromStdString(icon_path->string());
    set_icon(window, path);
    // The timers belong to the window: once it is destroyed they never fire.
    for (int delay_ms : {50, 200}) QTimer::singleShot(delay_ms, window, [window, path] { set_icon(window, path); });
}

std::optional<QPixmap> get_app_logo_image(QSize size) {
    // Exceptions from the file lookup or the loading end as no logo, so a header can be built
    // without one.
    try {
        const auto logo_path = services::find_program_file({"logo.png", "Logo.png"});
        if (!logo_path) return std::nullopt;
        QPixmap logo;
        if (!logo.load(QString::fromStdString(logo_path->string()))) return std::nullopt;
        // The size is a bounding box, not the exact result: a logo of 200 by 100 asked for at 32
        // by 32 becomes 32 by 16.
        return logo.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    } catch (...) {
        return std::nullopt;
    }
}

QLabel* make_logo_label(QSize size) {
    const auto logo = get_app_logo_image(size);
    if (!logo) return nullptr;
    // The label has no parent yet; the caller must put it into a layout or delete it.
    auto* label = new QLabel;
    label->setPixmap(*logo);
    label->setStyleSheet(QStringLiteral("background: transparent;"));
    return label;
}

QSize screen_size(const QWidget* window) {
    QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    // Without any screen the result is an invalid QSize, whose width and height are both -1.
    return screen ? screen->geometry().size() : QSize();
}

void center_window(QWidget* window, int width, int height) {
    const QSize screen = screen_size(window);
    const Point corner = centre_on_screen(screen.width(), screen.height(), width, height);
    window->resize(width, height);
    window->move(corner.x, corner.y);
}

}  // namespace pellum::dialogs
