/*
 * Starts real programs and checks that they can be ended by id or by kind, that one object cannot
 * end another's children, and that arguments and output pass through unchanged. The last value
 * given to start is the kind that end_all_started matches.
 */
#include "platform/processes.h"

#include <gtest/gtest.h>

#include <thread>

#include "temp_folder.h"

namespace pellum::platform {
namespace {

TEST(Processes, StartsAndEndsItsOwnChild) {
    auto processes = Processes::system();
    const int pid = processes->start({{"sleep", "30"}, {}, "test"});
    EXPECT_TRUE(processes->running(pid));
    // The next line asks at once, so the child must no longer count as running when end returns.
    processes->end(pid);
    EXPECT_FALSE(processes->running(pid));
}

TEST(Processes, EndsOnlyTheChildrenOfTheGivenKind) {
    auto processes = Processes::system();
    const int driver = processes->start({{"sleep", "30"}, {}, "driver"});
    const int other = processes->start({{"sleep", "30"}, {}, "other"});
    processes->end_all_started("driver");
    EXPECT_FALSE(processes->running(driver));
    EXPECT_TRUE(processes->running(other));
    processes->end(other);
}

TEST(Processes, NeverEndsAProcessItDidNotStart) {
    // Both objects live in this process and the child's kind matches, so only the record of who
    // started it can protect it.
    auto ours = Processes::system();
    auto theirs = Processes::system();
    const int pid = theirs->start({{"sleep", "30"}, {}, "driver"});
    ours->end_all_started("driver");
    ours->end(pid);
    EXPECT_TRUE(theirs->running(pid));
    theirs->end(pid);
}

TEST(Processes, TakesArgumentsLiterallyAndWritesOutputToTheFile) {
    test::TempFolder tmp;
    auto processes = Processes::system();
    // No shell stands between: $HOME and the semicolon reach echo as one argument, and echo adds
    // the final newline.
    const int pid = processes->start({{"echo", "$HOME; rm -rf x"}, tmp / "out.txt", "test"});
    while (processes->running(pid)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(test::read_file(tmp / "out.txt"), "$HOME; rm -rf x\n");
}

// A downloaded installer is a plain file: starting it must fail, not pass silently.
TEST(Processes, AProgramThatCannotRunIsAnError) {
    test::TempFolder tmp;
    test::write_file(tmp / "Setup.exe", "MZ not a program here");
    auto processes = Processes::system();
    for (const auto& program : {std::string("/nonexistent/program"), (tmp / "Setup.exe").string()})
        EXPECT_THROW(processes->start({{program}, {}, "test"}), std::system_error) << program;
}

}  // namespace
}  // namespace pellum::platform
