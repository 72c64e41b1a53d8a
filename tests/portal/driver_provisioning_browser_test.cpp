// Start-ups whose driver comes from the driver manager: a fake index host over
// HTTPS serves a zip of the test machine's own chromedriver.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "config/settings.h"
#include "driver_manager/version.h"
#include "fake_driver_index.h"
#include "portal/browser_startup.h"
#include "portal/browser_test_run.h"
#include "portal_fixture.h"
#include "test_zip.h"
#include "webdriver/program_lookup.h"

namespace pellum::portal {
namespace {

// Asks the installed browser for its version, so the fake index can offer a build that matches it.
// Both a browser that prints nothing and output without a version end in the exception, which
// fails the test instead of leaving it to run with a made-up version.
driver_manager::Version test_browser_version() {
    const auto printed = webdriver::browser_version_output(fakes::test_chromium());
    const auto version = printed ? driver_manager::find_version(*printed) : std::nullopt;
    if (!version) throw std::runtime_error("the test browser prints no version");
    return *version;
}

// A zip laid out as the published ones, once per test program: the driver is large.
const std::string& real_driver_zip() {
    // Both statics are set up on the first call and live until the program ends, so the returned
    // reference stays valid for every test. The string holds the archive's bytes, not its path,
    // which is why a case can cut it in half.
    static const test::TempFolder folder;
    static const std::string zip = fakes::write_zip(
        folder / "chromedriver-linux64.zip",
        {{"chromedriver-linux64/LICENSE.chromedriver", "license"},
         {"chromedriver-linux64/chromedriver", test::read_file(fakes::test_chromedriver())}});
    return zip;
}

// No driver in the settings, a PATH of one empty folder, and an index host.
// Public: the fallback cases arrange it.
class ProvisionedDriverTest : public PortalTest {
public:
    // The member initialisers run before this body, so host_ is already built while the old PATH
    // still holds. A missing PATH is stored as an empty string, because building a std::string
    // from a null pointer is undefined.
    ProvisionedDriverTest() : saved_path_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        auto s = config::settings();
        s.CHROMEDRIVER_PATH.clear();
        s.CHROMEDRIVER_INDEX_URL = host_->index_url();
        config::install_settings(std::move(s));
        setenv("PATH", path_folder_.path().c_str(), 1);  // after the host: its CA is made with openssl
    }
    // The environment belongs to the whole process, so the old PATH has to come back for later
    // tests. This body runs before the members are destroyed, so host_ is also torn down with the
    // old PATH in place.
    ~ProvisionedDriverTest() override { setenv("PATH", saved_path_.c_str(), 1); }

    void list(const std::string& archive_bytes, const std::string& build_version) {
        // Files the archive under the real browser's build key, so that the lookup finds it, and
        // passes what serve_archive returns on to the index entry.
        host_->add_build(browser_version_.build_key(), build_version, "linux64",
                         host_->serve_archive("chromedriver-linux64.zip", archive_bytes));
    }
    // Loading a page proves that the driver really controls a browser; a non-null result from
    // setup_browser would not show that.
    void expect_sign_in_page() {
        browser().get(settings_.settings().URL_LOGIN);
        EXPECT_EQ(browser().title(), "Coretax - Masuk");
    }

    // Read from the browser once for each fixture object. Public like the host and the folder,
    // because the cases' lambdas reach all three from outside the class.
    const driver_manager::Version browser_version_ = test_browser_version();
    std::unique_ptr<fakes::FakeDriverIndex> host_ = std::make_unique<fakes::FakeDriverIndex>();
    test::TempFolder path_folder_;

private:
    std::string saved_path_;
};

// The first start has to download the driver and the second has to manage without the host, so it
// can succeed only with the kept copy.
TEST_F(ProvisionedDriverTest, WithoutADriverTheProvisionedOneStartsTheBrowserAndIsKeptForTheNextStart) {
    list(real_driver_zip(), browser_version_.text());

    browser_ = setup_browser();
    ASSERT_TRUE(browser_);
    expect_sign_in_page();
    EXPECT_EQ(logged("INIT"), std::vector<std::string>{"Sinkronisasi Versi Chrome Otomatis..."});
    EXPECT_EQ(logged("WARN"), std::vector<std::string>{});
    // The kept driver lies in a folder named after the full version, inside the application's data
    // folder.
    const auto kept = settings_.settings().APP_DATA_DIR / "chromedriver" / browser_version_.text() / "chromedriver";
    EXPECT_EQ(test::read_file(kept), test::read_file(fakes::test_chromedriver()));
    // One request for the index and one for the archive, in that order; a repeated fetch would
    // show up here.
    EXPECT_EQ(host_->requests(), (std::vector<std::string>{"/index.json", "/archives/chromedriver-linux64.zip"}));

    browser_.reset();
    // Stopped after the first browser is gone and before the second start, so another download
    // would fail and leave a warning, which the check below would catch.
    host_->stop();
    browser_ = setup_browser();
    ASSERT_TRUE(browser_);
    expect_sign_in_page();
    EXPECT_EQ(logged("WARN"), std::vector<std::string>{});
    EXPECT_TRUE(boxes_->shown().empty());
}

// Each case is a browser start of its own: a process and time-out of its own.
struct FallbackCase {
    // Becomes the last part of the test's name, so it must consist of letters, digits or
    // underscores and be unique among the cases.
    const char* name;
    std::function<void(ProvisionedDriverTest&)> arrange;
    // A function instead of a fixed text, because two of the messages contain the browser's
    // version, which is known only once the fixture has read it.
    std::function<std::string(const driver_manager::Version&)> failure;
};

class DriverManagerFallback : public ProvisionedDriverTest, public ::testing::WithParamInterface<FallbackCase> {};

// A shell script that prints a version line is enough for the cases whose archive has to be turned
// down; it could not drive a browser.
const std::string kOldDriver = "#!/bin/sh\necho 'ChromeDriver 120.0.6099.71 (9729082f)'\n";

TEST_P(DriverManagerFallback, FallsBackToTheDefaultLookupWithTheStartUpsLines) {
    // Puts a working driver into the one folder on PATH. The start can then succeed by the default
    // lookup after provisioning has failed, and the warnings tell the two routes apart.
    std::filesystem::create_symlink(fakes::test_chromedriver(), path_folder_ / "chromedriver");
    GetParam().arrange(*this);

    browser_ = setup_browser();
    ASSERT_TRUE(browser_);
    expect_sign_in_page();
    EXPECT_EQ(logged("INIT"), std::vector<std::string>{"Sinkronisasi Versi Chrome Otomatis..."});
    const auto warnings = logged("WARN");
    // An assertion that ends the test, since the lines below index both warnings.
    ASSERT_EQ(warnings.size(), 2u);
    const std::string expected = "Auto-Driver Gagal: " + GetParam().failure(browser_version_);
    // Only the beginning is compared, so a message may carry further detail after the expected
    // text.
    EXPECT_TRUE(warnings[0].starts_with(expected)) << warnings[0] << "\n" << expected;
    EXPECT_EQ(warnings[1], "Local Driver tidak ada, mencoba Global Driver...");
    EXPECT_TRUE(boxes_->shown().empty());
    // A failed attempt must leave no folder for this version, or a later start could mistake it
    // for a kept driver.
    EXPECT_FALSE(std::filesystem::exists(settings_.settings().APP_DATA_DIR / "chromedriver" / browser_version_.text()));
}

INSTANTIATE_TEST_SUITE_P(
    Failures, DriverManagerFallback,
    ::testing::Values(
        FallbackCase{"AbsentBuild",
                     [](ProvisionedDriverTest& t) {
                         // The index is valid and the archive is good, but the one entry belongs
                         // to build 1.0.0, so the lookup by the browser's build key finds nothing.
                         t.host_->add_build("1.0.0", "1.0.0.1", "linux64",
                                            t.host_->serve_archive("d.zip", real_driver_zip()));
                     },
                     [](const driver_manager::Version& v) {
                         return "the driver index has no entry for browser build " + v.build_key();
                     }},
        FallbackCase{"IndexNotFound",
                     [](ProvisionedDriverTest& t) {
                         // The build is listed properly first, so the 404 on the index is the
                         // single thing that goes wrong.
                         t.list(real_driver_zip(), t.browser_version_.text());
                         t.host_->fail("/index.json", 404);
                     },
                     [](const driver_manager::Version&) {
                         return std::string("the driver index could not be fetched: Server mengembalikan HTTP 404");
                     }},
        FallbackCase{"DamagedZip",
                     [](ProvisionedDriverTest& t) {
                         // A zip keeps its central directory at the end, so the first half of the
                         // bytes has none and cannot be opened as an archive.
                         t.list(real_driver_zip().substr(0, real_driver_zip().size() / 2), t.browser_version_.text());
                     },
                     [](const driver_manager::Version&) {
                         return std::string("the driver archive is not a readable zip");
                     }},
        FallbackCase{"ParentFolderEntry",
                     [](ProvisionedDriverTest& t) {
                         // The first entry is well formed, so it is the second one, which climbs
                         // out of the folder, that gets the whole archive refused. The zip is
                         // written into the PATH folder, where its name cannot be taken for a
                         // driver.
                         t.list(fakes::write_zip(t.path_folder_ / "evil.zip",
                                                 {{"chromedriver-linux64/chromedriver", kOldDriver},
                                                  {"../chromedriver", kOldDriver}}),
                                t.browser_version_.text());
                     },
                     [](const driver_manager::Version&) {
                         return std::string("the driver archive has an entry outside its folder: ../chromedriver");
                     }},
        FallbackCase{"AnotherMajorVersion",
                     [](ProvisionedDriverTest& t) {
                         // The archive is sound and listed under the browser's own version, so the
                         // mismatch shows only when the unpacked driver reports 120. The case
                         // relies on a test browser with another major version.
                         t.list(fakes::write_zip(t.path_folder_ / "old.zip",
                                                 {{"chromedriver-linux64/chromedriver", kOldDriver}}),
                                t.browser_version_.text());
                     },
                     [](const driver_manager::Version& v) {
                         return "the downloaded driver is version 120 but the browser is version " +
                                std::to_string(v.major());
                     }}),
    [](const ::testing::TestParamInfo<FallbackCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pellum::portal
