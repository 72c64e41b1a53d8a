#pragma once
// What every desktop dialog takes from the program's files and the screen: the
// program icon, the logo, and a place in the middle of the screen.

#include <QPixmap>
#include <QSize>

#include <optional>

class QLabel;
class QWidget;

namespace pellum::dialogs {

// Puts the program icon (Icon.ico beside the program) on `window` now and again
// after 50 ms and 200 ms; nothing when there is no icon file. The later tries do
// nothing once the window is gone.
void terapkan_icon_jendela(QWidget* window);

// The program logo (logo.png, then Logo.png, beside the program) at `size`, or
// none when there is no such file or it cannot be read.
std::optional<QPixmap> get_app_logo_image(QSize size = QSize(36, 36));

// The logo at `size` as a label on a clear background, for a dialog's header;
// null when there is no logo.
QLabel* make_logo_label(QSize size);

// Sizes `window` to width × height in the middle of the screen.
void center_window(QWidget* window, int width, int height);

// The size of the screen `window` is on (the primary screen when it has none yet).
QSize screen_size(const QWidget* window);

}  // namespace pellum::dialogs
