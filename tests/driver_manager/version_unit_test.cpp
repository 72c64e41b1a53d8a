/*
 * Pins down two ways to read a version: find_version searches a program's output for one, while
 * parse_version demands that the whole text be one. The last test fixes how versions compare.
 */
#include "driver_manager/version.h"

#include <gtest/gtest.h>

namespace pellum::driver_manager {
namespace {

struct FindCase {
    const char* name;
    const char* text;
    std::optional<std::string> found;  // as text()
};

TEST(Version, TheFirstFourPartVersionOfAProgramsTextIsFound) {
    const FindCase cases[] = {
        {"Chromium on Debian", "Chromium 156.0.8078.159 built on Debian GNU/Linux 12 (bookworm)\n", "156.0.8078.159"},
        {"Google Chrome", "Google Chrome 120.0.6099.71 \n", "120.0.6099.71"},
        {"a driver", "ChromeDriver 156.0.8078.159 (cabfd9f8-refs/branch-heads/8078@{#2774})", "156.0.8078.159"},
        {"a registry value alone", "119.0.6045.200", "119.0.6045.200"},
        {"a noise line first", "/usr/bin/chromium: 9: [: 25270337536: x\nChromium 1.2.3.4", "1.2.3.4"},
        {"three parts are not a version", "Chromium 156.0.8078 built", std::nullopt},
        {"five parts are not a version", "v 1.2.3.4.5", std::nullopt},
        {"a part of ten digits", "1.2.3.4567890123", std::nullopt},
        {"nothing", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto v = find_version(c.text);
        EXPECT_EQ(v ? std::optional(v->text()) : std::nullopt, c.found);
    }
}

TEST(Version, OnlyAPlainVersionParses) {
    EXPECT_EQ(parse_version("156.0.8078.159")->build_key(), "156.0.8078");
    // Text before or after the four numbers fails, even a single space or dot.
    for (const char* text : {"156.0.8078.159/..", "../156.0.8078.159", " 156.0.8078.159", "156.0.8078.", "a.b.c.d"})
        EXPECT_FALSE(parse_version(text)) << text;
}

TEST(Version, VersionsOrderPartByPart) {
    // Parts compare as numbers: 99 is below 159 and 9 below 10, though as text both would order
    // the other way.
    EXPECT_LT(*parse_version("156.0.8078.99"), *parse_version("156.0.8078.159"));
    EXPECT_LT(*parse_version("9.9.9.9"), *parse_version("10.0.0.0"));
}

}  // namespace
}  // namespace pellum::driver_manager
