#pragma once

#include "config/settings.h"
#include "temp_folder.h"

namespace pellum::test {

// Process-wide settings whose output and data folders lie in a temporary folder,
// so that a test never writes into the real user's folders.
class TestSettings {
public:
    TestSettings();
    const config::Settings& settings() const { return config::settings(); }
    const std::filesystem::path& root() const { return root_.path(); }

private:
    TempFolder root_;
};

}  // namespace pellum::test
