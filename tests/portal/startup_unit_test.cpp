/*
 * Checks two things a browser start depends on: the text shown when it fails, and the options sent
 * when it begins. The error tests feed driver messages to browser_error_text and compare the whole
 * text returned. The option tests build a new-session body and read the Chrome part of it as JSON.
 * The last test changes a switch list that outlives a single call, so it has to put the list back
 * itself.
 */
#include <gtest/gtest.h>

#include "portal/browser_options.h"
#include "portal/browser_startup.h"
#include "test_settings.h"

namespace pellum::portal {
namespace {

const std::string kMismatch =
    "Gagal Membuka Google Chrome.\n\nPENYEBAB: Versi Chrome & Driver Tidak Cocok.\n"
    "SOLUSI: Pastikan koneksi internet aktif agar sistem bisa mengupdate driver otomatis.";
const std::string kNoBrowser =
    "Gagal Membuka Google Chrome.\n\nPENYEBAB: Google Chrome tidak ditemukan.\n"
    "SOLUSI: Pastikan Chrome terinstal di lokasi standar.";

// The fourth case holds both "binary" and "version" and must give the mismatch text, which pins
// the order of the checks. "VERSION" and "BINARY" show that letter case is ignored, and the plain
// connection error falls through to the detail text.
TEST(BrowserErrorText, ChoosesByTheFailuresWordsVersionFirst) {
    struct Case {
        std::string failure;
        std::string text;
    } cases[] = {
        {"session not created: This version of ChromeDriver only supports Chrome version 120", kMismatch},
        {"Message: SessionNotCreatedException", kMismatch},
        {"driver is VERSION 120", kMismatch},
        {"unknown error: cannot find Chrome binary, version unknown", kMismatch},
        {"unknown error: no chrome BINARY at /opt/x", kNoBrowser},
        {"connection refused 12", "Gagal Membuka Google Chrome.\n\nDetail Error: connection refused 12..."},
    };
    for (const auto& c : cases) EXPECT_EQ(browser_error_text(c.failure), c.text) << c.failure;
}

TEST(BrowserErrorText, CutsALongFailureToItsFirst200Characters) {
    // The change of letter at 150 shows where the cut falls: the kept part must be 150 times a and
    // then 50 times b.
    const std::string failure = std::string(150, 'a') + std::string(350, 'b');
    EXPECT_EQ(browser_error_text(failure),
              "Gagal Membuka Google Chrome.\n\nDetail Error: " + failure.substr(0, 200) + "...");
    // Characters, not bytes: a two-byte letter is never cut in two.
    std::string accented;
    for (int i = 0; i < 250; ++i) accented += "\xC3\xA9";  // é
    // The 250 letters take 500 bytes, so 200 characters are 400 bytes. A cut counted in bytes
    // would keep 100 letters.
    EXPECT_EQ(browser_error_text(accented),
              "Gagal Membuka Google Chrome.\n\nDetail Error: " + accented.substr(0, 400) + "...");
}

TEST(BrowserOptions, MissionsGetFourSwitchesAndSevenPreferencesInOrder) {
    test::TestSettings settings;
    const auto body = mission_browser_options().new_session_body();
    const auto& chrome = body["capabilities"]["alwaysMatch"]["goog:chromeOptions"];
    // Comparing dumped text pins the order and the JSON types too, so 0 could not pass for false.
    EXPECT_EQ(chrome["args"].dump(),
              R"(["--disable-http2","--disable-gpu","--disable-dev-shm-usage","--start-maximized"])");
    // Passing the folder through JSON escapes backslashes and quotes just as the dumped
    // preferences do.
    const nlohmann::ordered_json folder = settings.settings().FOLDER_DOWNLOAD.string();
    EXPECT_EQ(chrome["prefs"].dump(),
              R"({"download.default_directory":)" + folder.dump() +
                  R"(,"download.prompt_for_download":false,"download.directory_upgrade":true,)"
                  R"("plugins.always_open_pdf_externally":true,"profile.default_content_settings.popups":0,)"
                  R"("safebrowsing.enabled":true,"profile.default_content_setting_values.automatic_downloads":1})");
}

TEST(BrowserOptions, PdfMissionsLeaveOutDevShmAndSafeBrowsing) {
    test::TestSettings settings;
    const auto body = pdf_browser_options().new_session_body();
    const auto& chrome = body["capabilities"]["alwaysMatch"]["goog:chromeOptions"];
    EXPECT_EQ(chrome["args"].dump(), R"(["--disable-http2","--disable-gpu","--start-maximized"])");
    const nlohmann::ordered_json folder = settings.settings().FOLDER_DOWNLOAD.string();
    EXPECT_EQ(chrome["prefs"].dump(),
              R"({"download.default_directory":)" + folder.dump() +
                  R"(,"download.prompt_for_download":false,"download.directory_upgrade":true,)"
                  R"("plugins.always_open_pdf_externally":true,"profile.default_content_settings.popups":0,)"
                  R"("profile.default_content_setting_values.automatic_downloads":1})");
}

TEST(BrowserOptions, TestRunSwitchesStayOutOfTheListsAndComeAfterTheHosts) {
    set_test_run_switches({"--headless=new"});
    const auto extras = extra_browser_switches();
    // The list is emptied before the first assertion that can leave the test, so a failure does
    // not hand the switch on to later tests. extras is a copy and keeps its content.
    set_test_run_switches({});
    ASSERT_FALSE(extras.empty());
    EXPECT_EQ(extras.back(), "--headless=new");
    // Exactly one switch fewer after the reset: the test run added its own and displaced none.
    EXPECT_EQ(extra_browser_switches().size(), extras.size() - 1);
}

}  // namespace
}  // namespace pellum::portal
