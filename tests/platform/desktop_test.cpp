// The real opener: an open counts only when xdg-open says it worked.
#include "platform/desktop.h"

#include <gtest/gtest.h>

#include "program_on_path.h"

namespace pellum::platform {
namespace {

struct OpenerCase {
    const char* what;
    const char* script;  // what the stand-in xdg-open does after noting its argument
    bool opened;
};

TEST(Desktop, AnOpenCountsOnlyWhenTheOpenerSucceeds) {
    const OpenerCase cases[] = {
        {"the opener succeeds", "exit 0", true},
        {"no program for the file type", "exit 3", false},
        {"the opener fails", "exit 1", false},
        {"the opener is killed", "kill -9 $$", false},
        {"the opener stays with the program it shows", "exec /bin/sleep 8", true},
    };
    for (const auto& c : cases) {
        test::ProgramOnPath opener("xdg-open", std::string("printf '%s' \"$1\" > \"${0%/*}/argument\"\n") + c.script);
        // A shell parsing this path would split it, run the $(...) part or drop the quotes, so
        // reading it back unchanged shows it travelled as one literal argument.
        const std::string target = "/tmp/laporan $(rm -rf x); 'a'.pdf";
        EXPECT_EQ(Desktop::system()->open_path(target), c.opened) << c.what;
        EXPECT_EQ(test::read_file(opener.folder() / "argument"), target) << c.what;
    }
}

TEST(Desktop, WithoutAnOpenerNothingOpens) {
    const char* path = std::getenv("PATH");
    // Copied into a string, because the setenv below may invalidate the pointer getenv returned.
    const std::string old_path = path ? path : "";
    test::TempFolder empty;
    ::setenv("PATH", empty.path().c_str(), 1);
    const bool opened = Desktop::system()->open_path("/tmp/x.pdf");
    ::setenv("PATH", old_path.c_str(), 1);
    EXPECT_FALSE(opened);
}

}  // namespace
}  // namespace pellum::platform
