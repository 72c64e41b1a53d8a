/*
 * Checks how a program is found on PATH and how its major version is read from what it prints.
 * Shell scripts in temporary folders stand in for the programs.
 */
#include "webdriver/program_lookup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "temp_folder.h"

namespace pellum::webdriver {
namespace {

TEST(MajorVersion, ReadsTheFirstDottedNumber) {
    // A number counts only when a dot and digits follow. In the third case 9 and 25273032704 are
    // passed over and 156 is taken; 12345 alone gives nothing. With several dotted numbers the
    // first wins.
    struct Case {
        const char* text;
        std::optional<int> major;
    } cases[] = {
        {"Chromium 156.0.8078.149 built on Debian GNU/Linux 12 (bookworm)", 156},
        {"ChromeDriver 120.0.6099.71 (9f3bdf99-refs/branch-heads/8078@{#2633})", 120},
        {"/usr/bin/chromium: 9: [: 25273032704: unexpected operator\nChromium 156.0.1", 156},
        {"Google Chrome 99.1", 99},
        {"no version here", std::nullopt},
        {"12345", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(major_version_in(c.text), c.major) << c.text;
}

TEST(ProgramLookup, FindsAnExecutableOnPathInPathOrder) {
    test::TempFolder first, second;
    test::write_file(second / "tool", "#!/bin/sh\n");
    std::filesystem::permissions(second / "tool", std::filesystem::perms::owner_all);
    // The earlier folder holds a file of the same name without execute permission, so the search
    // must pass it by and go on to the second.
    test::write_file(first / "tool", "not executable");
    const std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (first.path().string() + ":" + second.path().string()).c_str(), 1);
    const auto found = find_on_path("tool");
    const auto missing = find_on_path("no-such-tool");
    // PATH is put back before the assertions, since a failed ASSERT_TRUE leaves the test at once
    // and later tests would inherit the changed value.
    setenv("PATH", saved.c_str(), 1);
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, second / "tool");
    EXPECT_FALSE(missing);
}

TEST(ProgramLookup, ReadsTheVersionAProgramPrints) {
    test::TempFolder folder;
    test::write_file(folder / "fake-driver", "#!/bin/sh\necho 'ChromeDriver 120.0.6099.71 (abc)'\n");
    std::filesystem::permissions(folder / "fake-driver", std::filesystem::perms::owner_all);
    EXPECT_EQ(major_version(folder / "fake-driver"), 120);
    // A program that cannot be run gives no version instead of an exception.
    EXPECT_EQ(major_version(folder / "absent"), std::nullopt);
}

}  // namespace
}  // namespace pellum::webdriver
