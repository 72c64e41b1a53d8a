#include "qt_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QThread>
#include <QWidget>

namespace pellum::test {

void ensure_qt_app() {
    if (QApplication::instance()) return;
    // Never on the real desktop, whatever the test runner passes on.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "dialog_gui_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);  // lives as long as the process
}

bool process_events_until(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 10000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

void save_screenshot(QWidget& window, const QString& name) {
    const QString folder = QStringLiteral(PELLUM_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    const QPixmap picture = window.grab();
    ASSERT_TRUE(picture.save(path)) << "cannot write " << path.toStdString();
    // Read back: the whole window, and more than one flat colour (a blank grab is one).
    const QImage saved(path);
    ASSERT_FALSE(saved.isNull()) << path.toStdString();
    EXPECT_EQ(saved.size(), window.size() * window.devicePixelRatio()) << path.toStdString();
    const QRgb first = saved.pixel(0, 0);
    bool varied = false;
    for (int y = 0; y < saved.height() && !varied; y += 3)
        for (int x = 0; x < saved.width() && !varied; x += 3) varied = saved.pixel(x, y) != first;
    EXPECT_TRUE(varied) << path.toStdString() << " shows nothing";
}

}  // namespace pellum::test
