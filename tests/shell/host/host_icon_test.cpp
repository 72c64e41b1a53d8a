// The window takes the program's icon from beside the program when it shows.

#include <gtest/gtest.h>

#include <filesystem>

#include "host_window_fixture.h"
#include "platform/folders.h"

namespace pellum::test {
namespace {

class HostIconTest : public HostWindowTest {
protected:
    // Before the window is made: it looks for the icon when it first shows.
    static void SetUpTestSuite() {
        const auto beside_program = platform::program_file()->parent_path() / "Icon.ico";
        std::filesystem::copy_file(PELLUM_PROGRAM_ICON, beside_program,
                                   std::filesystem::copy_options::overwrite_existing);
    }
};

TEST_F(HostIconTest, TheShownWindowCarriesTheProgramIcon) {
    ASSERT_TRUE(wait_until([&] { return main_window().isVisible(); }));
    const QIcon icon = main_window().windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_FALSE(icon.availableSizes().isEmpty());
    EXPECT_EQ(icon.pixmap(QSize(32, 32)).toImage(),
              QIcon(QStringLiteral(PELLUM_PROGRAM_ICON)).pixmap(QSize(32, 32)).toImage());
}

}  // namespace
}  // namespace pellum::test
