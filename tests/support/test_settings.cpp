#include "test_settings.h"

namespace pellum::test {

TestSettings::TestSettings() {
    config::UserFolders folders;
    folders.home = root_.path() / "home";
    folders.roaming_data = root_.path() / "home" / "AppData";
    folders.working = root_.path();
    auto s = config::make_settings([](const char*) { return std::optional<std::string>(); }, folders);
    config::create_folders(s);
    config::install_settings(std::move(s));
}

}  // namespace pellum::test
