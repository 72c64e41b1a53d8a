#include "driver_manager/driver_archive.h"

#include <gtest/gtest.h>

#include "driver_manager/driver_manager_error.h"
#include "temp_folder.h"
#include "test_zip.h"

namespace pellum::driver_manager {
namespace {

using fakes::ZipEntry;

constexpr std::uint64_t kLimit = 1u << 20;

TEST(DriverArchive, OnlyTheDriverIsUnpackedFromItsFolderInTheArchive) {
    test::TempFolder tmp;
    fakes::write_zip(tmp / "d.zip", {{"chromedriver-linux64/LICENSE.chromedriver", "license"},
                                     {"chromedriver-linux64/THIRD_PARTY_NOTICES.chromedriver", "notices"},
                                     {"chromedriver-linux64/chromedriver", "#!/bin/sh\necho driver\n"}});
    std::filesystem::create_directory(tmp / "out");
    unpack_driver(tmp / "d.zip", "chromedriver", tmp / "out" / "chromedriver", kLimit);
    EXPECT_EQ(test::read_file(tmp / "out" / "chromedriver"), "#!/bin/sh\necho driver\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp / "out"), {}), 1);
}

TEST(DriverArchive, AnArchiveThatCannotBeTrustedOrReadIsRefusedWithoutWritingTheDriver) {
    struct Case {
        const char* name;
        std::vector<ZipEntry> entries;
        const char* failure;
    };
    const Case cases[] = {
        {"a parent-folder entry", {{"chromedriver-linux64/chromedriver", "ok"}, {"../chromedriver", "evil"}},
         "the driver archive has an entry outside its folder: ../chromedriver"},
        {"a parent folder deeper in", {{"chromedriver-linux64/../../x", "evil"}, {"a/chromedriver", "ok"}},
         "the driver archive has an entry outside its folder: chromedriver-linux64/../../x"},
        {"a backslash parent", {{"a/chromedriver", "ok"}, {"..\\x", "evil"}},
         "the driver archive has an entry outside its folder: ..\\x"},
        {"an absolute entry", {{"/tmp/chromedriver", "evil"}},
         "the driver archive has an entry outside its folder: /tmp/chromedriver"},
        {"a drive letter", {{"C:chromedriver", "evil"}},
         "the driver archive has an entry outside its folder: C:chromedriver"},
        {"no driver", {{"chromedriver-linux64/LICENSE.chromedriver", "license"}},
         "the driver archive holds no chromedriver"},
        {"the driver twice", {{"a/chromedriver", "one"}, {"b/chromedriver", "two"}},
         "the driver archive holds chromedriver twice"},
        {"a driver past the size limit", {{"a/chromedriver", std::string(kLimit + 1, '\0')}},
         "the driver in the archive unpacks to more than 1 MiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder tmp;
        fakes::write_zip(tmp / "d.zip", c.entries);
        try {
            unpack_driver(tmp / "d.zip", "chromedriver", tmp / "chromedriver", kLimit);
            ADD_FAILURE() << "no failure";
        } catch (const DriverManagerError& e) {
            EXPECT_STREQ(e.what(), c.failure);
        }
        EXPECT_FALSE(std::filesystem::exists(tmp / "chromedriver"));
        EXPECT_FALSE(std::filesystem::exists(tmp.path().parent_path() / "chromedriver"));
    }
}

// Bytes that do not compress, so that most of the archive is the driver's data.
std::string noise(std::size_t size) {
    std::string out(size, '\0');
    std::uint32_t x = 12345;
    // The product wraps at 32 bits and the top byte is kept, because the low bits of such a
    // generator repeat quickly. The first byte is 0xD3. The fixed start value gives the same
    // archive contents on every run.
    for (auto& c : out) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
    return out;
}

TEST(DriverArchive, ADamagedArchiveIsRefusedAndLeavesNoDriver) {
    test::TempFolder tmp;
    const std::string whole = fakes::write_zip(tmp / "whole.zip", {{"a/chromedriver", noise(100000)}});
    struct Case {
        const char* name;
        std::string bytes;
        const char* failure_start;
    };
    std::string flipped = whole;
    flipped[flipped.size() / 3] ^= 0x5A;  // inside the deflated data: a CRC or inflate failure
    const Case cases[] = {
        {"an HTML page", "<html>not found</html>", "the driver archive is not a readable zip"},
        {"cut short", whole.substr(0, whole.size() / 2), "the driver archive is not a readable zip"},
        {"a flipped byte in the data", flipped, "the driver in the archive"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::write_file(tmp / "d.zip", c.bytes);
        try {
            unpack_driver(tmp / "d.zip", "chromedriver", tmp / "chromedriver", kLimit);
            ADD_FAILURE() << "no failure";
        } catch (const DriverManagerError& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with(c.failure_start)) << e.what();
        }
        EXPECT_FALSE(std::filesystem::exists(tmp / "chromedriver"));
    }
}

}  // namespace
}  // namespace pellum::driver_manager
