#include "driver_manager/driver_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "fake_driver_index.h"
#include "platform/clock.h"
#include "platform/seam.h"
#include "temp_folder.h"
#include "test_zip.h"

namespace pellum::driver_manager {
namespace {

// Scripts that print a version line the way a driver does. The index can say 156.0.8078.159 while
// the archive holds kOldDriver, so that mismatch shows only in the file itself.
const std::string kDriver = "#!/bin/sh\necho 'ChromeDriver 156.0.8078.159 (cabfd9f8-refs/branch-heads/8078@{#2774})'\n";
const std::string kOldDriver = "#!/bin/sh\necho 'ChromeDriver 120.0.6099.71 (9729082f-refs/branch-heads/6099@{#1483})'\n";

void write_program(const std::filesystem::path& file, const std::string& script) {
    std::filesystem::create_directories(file.parent_path());
    test::write_file(file, script);
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
}

// A folder that does not exist gives an empty list, since the error code keeps the iterator from
// throwing; the failure test counts on this. Names are sorted because directory order is
// unspecified.
std::vector<std::string> names_in(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A browser of 156.0.8078.159 and an index host that lists its driver.
// Public: the table's arrangements reach into it.
class InstallTest : public ::testing::Test {
public:
    InstallTest() {
        write_program(browser_, "#!/bin/sh\necho 'Chromium 156.0.8078.159 built on Debian GNU/Linux 12 (bookworm)'\n");
    }

    // Lists the build with `driver_script` in a zip laid out as the published ones.
    std::string list_driver(const std::string& driver_script) {
        // The licence comes first, so taking the archive's first entry would give the wrong file.
        const auto zip = fakes::write_zip(root_ / "made.zip", {{"chromedriver-linux64/LICENSE.chromedriver", "license"},
                                                               {"chromedriver-linux64/chromedriver", driver_script}});
        const auto url = host_->serve_archive("156.0.8078.159/linux64/chromedriver-linux64.zip", zip);
        host_->add_build("156.0.8078", "156.0.8078.159", "linux64", url);
        // The same build also lists win64 with bytes that are no zip, so a wrong choice of
        // platform cannot pass.
        host_->add_build("156.0.8078", "156.0.8078.159", "win64", host_->serve_archive("win64.zip", "not this one"));
        return url;
    }

    DriverManagerRequest request() const { return {index_url_, cache_, browser_}; }

    // Declaration order matters: root_ comes before the paths made from it, host_ before
    // index_url_, and cache_ before kept_.
    test::TempFolder root_;
    std::unique_ptr<fakes::FakeDriverIndex> host_ = std::make_unique<fakes::FakeDriverIndex>();
    std::string index_url_ = host_->index_url();
    const std::filesystem::path cache_ = root_ / "data" / "chromedriver";
    const std::filesystem::path browser_ = root_ / "bin" / "chromium";
    const std::filesystem::path kept_ = cache_ / "156.0.8078.159" / "chromedriver";
};

TEST_F(InstallTest, TheFirstInstallDownloadsAndKeepsTheDriverOfTheBrowsersBuild) {
    list_driver(kDriver);
    // Left by a start-up that stopped half-way: neither may be taken for a driver.
    write_program(cache_ / ".incoming-1-0" / "chromedriver", kDriver);
    // The right major version, but no driver inside: the folder's name alone must not count.
    std::filesystem::create_directories(cache_ / "156.0.8078.100");

    EXPECT_EQ(install_matching_driver(request()), kept_);

    EXPECT_EQ(test::read_file(kept_), kDriver);
    // write_zip sets no permissions on its entries, so the installer has to see to the execute
    // bit.
    const auto perms = std::filesystem::status(kept_).permissions();
    EXPECT_NE(perms & std::filesystem::perms::owner_exec, std::filesystem::perms::none);
    EXPECT_EQ(host_->requests(),
              (std::vector<std::string>{"/index.json", "/archives/156.0.8078.159/linux64/chromedriver-linux64.zip"}));
    EXPECT_EQ(names_in(cache_), std::vector<std::string>{"156.0.8078.159"});
    EXPECT_EQ(names_in(cache_ / "156.0.8078.159"), std::vector<std::string>{"chromedriver"});
}

TEST_F(InstallTest, AKeptDriverOfTheBrowsersMajorVersionIsUsedWithoutTheNetwork) {
    list_driver(kDriver);
    ASSERT_EQ(install_matching_driver(request()), kept_);
    // With the host stopped a request would fail, so the second success must come from the cache.
    host_->stop();
    EXPECT_EQ(install_matching_driver(request()), kept_);
}

TEST_F(InstallTest, AKeptDriverOfAnotherMajorVersionIsReplaced) {
    write_program(cache_ / "120.0.6099.71" / "chromedriver", kOldDriver);
    list_driver(kDriver);
    EXPECT_EQ(install_matching_driver(request()), kept_);
    EXPECT_EQ(names_in(cache_), std::vector<std::string>{"156.0.8078.159"});
    EXPECT_EQ(host_->requests().size(), 2u);
}

TEST_F(InstallTest, EveryFailureSaysWhyAndKeepsNothing) {
    struct Case {
        const char* name;
        std::function<void(InstallTest&)> arrange;
        std::string failure_start;
    };
    const std::vector<Case> cases = {
        {"a browser that tells no version",
         [](InstallTest& t) { write_program(t.browser_, "#!/bin/sh\necho Chromium\n"); },
         "the installed browser's version could not be found from "},
        {"a build the index does not list",
         [](InstallTest& t) {
             t.host_->add_build("157.0.8100", "157.0.8100.3", "linux64", t.host_->serve_archive("d.zip", "x"));
         },
         "the driver index has no entry for browser build 156.0.8078"},
        {"an index that is not there",
         [](InstallTest& t) {
             t.list_driver(kDriver);
             t.host_->fail("/index.json", 404);
         },
         "the driver index could not be fetched: Server mengembalikan HTTP 404"},
        {"an archive that is not there",
         [](InstallTest& t) {
             const auto url = t.list_driver(kDriver);
             t.host_->fail(url.substr(url.find("/archives/")), 404);
         },
         "the driver archive could not be downloaded: Server mengembalikan HTTP 404"},
        {"a damaged archive",
         [](InstallTest& t) {
             t.host_->add_build("156.0.8078", "156.0.8078.159", "linux64",
                                t.host_->serve_archive("d.zip", "PK\x03\x04 cut short"));
         },
         "the driver archive is not a readable zip"},
        {"an archive with a parent-folder entry",
         [](InstallTest& t) {
             const auto zip = fakes::write_zip(t.root_ / "evil.zip", {{"chromedriver-linux64/chromedriver", kDriver},
                                                                      {"../chromedriver", kDriver}});
             t.host_->add_build("156.0.8078", "156.0.8078.159", "linux64", t.host_->serve_archive("d.zip", zip));
         },
         "the driver archive has an entry outside its folder: ../chromedriver"},
        {"a driver of another major version", [](InstallTest& t) { t.list_driver(kOldDriver); },
         "the downloaded driver is version 120 but the browser is version 156"},
        {"a driver address that is not https",
         [](InstallTest& t) {
             t.host_->add_build("156.0.8078", "156.0.8078.159", "linux64", "http://storage.example/d.zip");
         },
         "refused to fetch a driver from http://storage.example"},
        {"an index host that is gone",
         [](InstallTest& t) {
             t.list_driver(kDriver);
             t.host_->stop();
         },
         "the driver index could not be fetched: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host_ = std::make_unique<fakes::FakeDriverIndex>();
        index_url_ = host_->index_url();
        write_program(browser_, "#!/bin/sh\necho 'Chromium 156.0.8078.159'\n");
        c.arrange(*this);
        try {
            (void)install_matching_driver(request());
            ADD_FAILURE() << "no failure";
        } catch (const DriverManagerError& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with(c.failure_start)) << e.what();
        }
        EXPECT_EQ(names_in(cache_), std::vector<std::string>{});
    }
}

TEST_F(InstallTest, AHostileHostEndsTheProvisioningWithinItsLimitsAndKeepsNothing) {
    // The four minutes of the provisioning pass in a few real seconds.
    const platform::Override<platform::Clock> fast(std::make_shared<platform::ScaledClock>(0.01));
    struct Case {
        const char* name;
        std::function<void(fakes::FakeDriverIndex&, const std::string& archive_path)> arrange;
        std::string failure;
    };
    const std::vector<Case> cases = {
        {"an index redirected to http",
         [](fakes::FakeDriverIndex& host, const std::string&) {
             host.redirect("/index.json", "http://127.0.0.1:9/index.json");
         },
         "the driver index could not be fetched: Server mengembalikan HTTP 302"},
        {"an endless index", [](fakes::FakeDriverIndex& host, const std::string&) { host.send_endless("/index.json"); },
         "the driver index is larger than 16 MiB"},
        {"an endless archive",
         [](fakes::FakeDriverIndex& host, const std::string& archive) { host.send_endless(archive); },
         "the driver archive is larger than 128 MiB"},
        {"an index sent two bytes a second",
         [](fakes::FakeDriverIndex& host, const std::string&) { host.send_slowly("/index.json"); },
         "the driver was not provisioned within 240 s"},
        {"an archive sent two bytes a second",
         [](fakes::FakeDriverIndex& host, const std::string& archive) { host.send_slowly(archive); },
         "the driver was not provisioned within 240 s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host_ = std::make_unique<fakes::FakeDriverIndex>();
        index_url_ = host_->index_url();
        const auto url = list_driver(kDriver);
        c.arrange(*host_, url.substr(url.find("/archives/")));
        const auto start = std::chrono::steady_clock::now();
        try {
            (void)install_matching_driver(request());
            ADD_FAILURE() << "no failure";
        } catch (const DriverManagerError& e) {
            EXPECT_EQ(e.what(), c.failure);
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
        EXPECT_EQ(names_in(cache_), std::vector<std::string>{});
    }
}

TEST_F(InstallTest, TwoInstancesProvisioningAtOnceShareOneDownload) {
    const auto url = list_driver(kDriver);
    const auto archive = url.substr(url.find("/archives/"));
    host_->delay(archive, std::chrono::milliseconds(500));  // both are under way before either is done
    std::filesystem::path drivers[2];
    std::string failures[2];
    std::vector<std::thread> instances;
    for (int i = 0; i < 2; ++i) {
        instances.emplace_back([&, i] {
            try {
                drivers[i] = install_matching_driver(request());
            } catch (const std::exception& e) {
                failures[i] = e.what();
            }
        });
    }
    for (auto& instance : instances) instance.join();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(failures[i], "");
        EXPECT_EQ(drivers[i], kept_);
    }
    const auto requests = host_->requests();
    EXPECT_EQ(std::count(requests.begin(), requests.end(), archive), 1);
    EXPECT_EQ(names_in(cache_), std::vector<std::string>{"156.0.8078.159"});
    EXPECT_EQ(test::read_file(kept_), kDriver);
}

}  // namespace
}  // namespace pellum::driver_manager
