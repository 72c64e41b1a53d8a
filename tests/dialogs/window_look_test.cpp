/*
 * Checks the logo, the icon and the centring that the program's windows share. Logo and icon are
 * looked up in the working folder, so tests for a lacking or odd file move to an empty folder
 * through InFolder. The icon is also applied again by timers, which must cope with a window that
 * is already deleted.
 */
#include "dialogs/window_look.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <filesystem>

#include "qt_app.h"
#include "temp_folder.h"

namespace pellum::dialogs {
namespace {

// Runs the test from another working folder and comes back.
class InFolder {
public:
    explicit InFolder(const std::filesystem::path& p) : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(p);
    }
    ~InFolder() { std::filesystem::current_path(old_); }

private:
    // Taken before the constructor body changes the folder, so the destructor can go back to it.
    std::filesystem::path old_;
};

class WindowLook : public ::testing::Test {
protected:
    void SetUp() override { test::ensure_qt_app(); }
    // The tests run in their build folder, which holds the program's icon and logo.
    const std::filesystem::path art_ = std::filesystem::current_path();
    test::TempFolder elsewhere_;
};

TEST_F(WindowLook, TheLogoComesAtTheAskedSize) {
    ASSERT_TRUE(std::filesystem::exists(art_ / "logo.png"));
    const auto logo = get_app_logo_image();
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->size(), QSize(36, 36));
    EXPECT_EQ(get_app_logo_image(QSize(34, 34))->size(), QSize(34, 34));
}

TEST_F(WindowLook, NoLogoOrAnUnreadableOneIsNone) {
    // A local object ends before the fixture's members do, so the working folder is restored
    // before `elsewhere_` goes away.
    InFolder cwd(elsewhere_.path());
    EXPECT_EQ(get_app_logo_image(), std::nullopt);
    test::write_file(elsewhere_ / "logo.png", "not a picture");
    // A file that exists but cannot be decoded counts as no logo.
    EXPECT_EQ(get_app_logo_image(), std::nullopt);
}

TEST_F(WindowLook, ACapitalisedLogoIsFoundToo) {
    std::filesystem::copy_file(art_ / "logo.png", elsewhere_ / "Logo.png");
    InFolder cwd(elsewhere_.path());
    EXPECT_TRUE(get_app_logo_image());
}

TEST_F(WindowLook, TheIconIsReadFromTheIcoFile) {
    QWidget window;
    terapkan_icon_jendela(&window);
    EXPECT_FALSE(window.windowIcon().isNull());
    EXPECT_FALSE(window.windowIcon().availableSizes().isEmpty());
}

TEST_F(WindowLook, NoIconFileLeavesTheWindowAlone) {
    InFolder cwd(elsewhere_.path());
    QWidget window;
    terapkan_icon_jendela(&window);
    // A widget without an icon of its own reports the application's, so either that one or none
    // shows that nothing was set.
    EXPECT_TRUE(window.windowIcon().cacheKey() == QApplication::windowIcon().cacheKey() ||
                window.windowIcon().isNull());
}

TEST_F(WindowLook, AWindowGoneBeforeTheLaterTriesIsHarmless) {
    auto* window = new QWidget;
    terapkan_icon_jendela(window);
    QElapsedTimer clock;
    clock.start();
    // Stops at about 30 ms, before the first later try, so both timers are still pending when the
    // window is deleted.
    test::process_events_until([&] { return clock.elapsed() >= 30; });
    delete window;
    test::process_events_until([&] { return clock.elapsed() >= 300; });  // past the 50 ms and 200 ms tries
    SUCCEED();
}

TEST_F(WindowLook, CentreWindowUsesTheScreen) {
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    QWidget window;
    center_window(&window, 360, 240);
    EXPECT_EQ(window.pos(), QPoint(screen.width() / 2 - 180, screen.height() / 2 - 120));
    EXPECT_EQ(window.size(), QSize(360, 240));
    center_window(&window, screen.width() + 100, 240);  // wider than the screen
    // The position is not held at 0: with a width of 800 it is 400 - 450 = -50, so 50 pixels stick
    // out on each side.
    EXPECT_EQ(window.pos().x(), -50);
}

}  // namespace
}  // namespace pellum::dialogs
