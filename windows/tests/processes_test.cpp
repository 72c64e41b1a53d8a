/*
 * Tests starting, watching and ending child processes. The child is this same test program,
 * started with --child and a role. A test starts it with an argument list, an optional output file
 * and a kind, keeps the returned pid, and then asks running() or ends it by pid or by kind. The
 * helpers poll with a deadline, so that waiting for a child stays bounded.
 */
#include "platform/processes.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "child_roles.h"
#include "temp_folder.h"

namespace pellum::platform {
namespace {

std::string program() { return test::test_program().string(); }

// Gives up after 20 seconds without reporting it; the check that follows in the test has to show
// the failure.
void wait_until_ended(Processes& processes, int pid) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (processes.running(pid) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

std::string wait_for_content(const std::filesystem::path& file) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        // On an error file_size() returns the largest value, which is above 0, so ec must be
        // checked too.
        std::error_code ec;
        if (std::filesystem::file_size(file, ec) > 0 && !ec) return test::read_file(file);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // An empty result makes std::stoul in the caller throw, which fails the test.
    return {};
}

// Opening can succeed after the process has ended, while some handle to it is still open, so the
// wait decides. A live process costs the full 2 seconds; an ended one is signalled and returns at
// once.
bool process_alive(DWORD pid) {
    HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (!h) return false;
    const bool alive = WaitForSingleObject(h, 2000) == WAIT_TIMEOUT;
    CloseHandle(h);
    return alive;
}

TEST(WindowsProcesses, PassesEveryArgumentLiterally) {
    // Arguments that quoting can spoil: inside quotes, the backslash of "trailing\" must be
    // doubled or it would escape the closing quote. The empty argument must survive as an empty
    // line in the output.
    const std::vector<std::string> awkward = {
        "plain",  "two words", "",        "quote\"inside", "trailing\\", "\\\\server\\share\\",
        "a\\\"b", "%PATH%",    "& del x", "tab\there",     "Jürgen Ω",  "\"",
    };
    test::TempFolder tmp;
    std::vector<std::string> argv = {program(), "--child", "echo"};
    argv.insert(argv.end(), awkward.begin(), awkward.end());
    auto processes = Processes::system();
    const int pid = processes->start({argv, tmp / "out.txt", "test"});
    wait_until_ended(*processes, pid);
    std::string expected;
    for (const auto& a : awkward) expected += a + "\n";
    EXPECT_EQ(test::read_file(tmp / "out.txt"), expected);
}

TEST(WindowsProcesses, AppendsToTheOutputFile) {
    test::TempFolder tmp;
    test::write_file(tmp / "out.txt", "before\n");
    auto processes = Processes::system();
    const int pid = processes->start({{program(), "--child", "echo", "after"}, tmp / "out.txt", "test"});
    wait_until_ended(*processes, pid);
    EXPECT_EQ(test::read_file(tmp / "out.txt"), "before\nafter\n");
}

TEST(WindowsProcesses, EndingAChildEndsWhatItStarted) {
    test::TempFolder tmp;
    auto processes = Processes::system();
    const auto pid_file = tmp / "grandchild.txt";
    const int pid = processes->start({{program(), "--child", "spawn-grandchild", pid_file.string()}, {}, "driver"});
    const DWORD grandchild = std::stoul(wait_for_content(pid_file));
    // Shows the grandchild alive first; without this the last check would also pass if it had died
    // by itself.
    ASSERT_TRUE(process_alive(grandchild));
    processes->end_all_started("driver");
    EXPECT_FALSE(processes->running(pid));
    EXPECT_FALSE(process_alive(grandchild));
}

TEST(WindowsProcesses, EndsOnlyTheChildrenOfTheGivenKind) {
    auto processes = Processes::system();
    const int driver = processes->start({{program(), "--child", "sleep"}, {}, "driver"});
    const int other = processes->start({{program(), "--child", "sleep"}, {}, "other"});
    processes->end_all_started("driver");
    EXPECT_FALSE(processes->running(driver));
    EXPECT_TRUE(processes->running(other));
    processes->end(other);
    EXPECT_FALSE(processes->running(other));
}

// Both objects use the kind "driver", so a matching kind is not enough: ours must go by the
// children it started itself.
TEST(WindowsProcesses, NeverEndsAProcessItDidNotStart) {
    auto ours = Processes::system();
    auto theirs = Processes::system();
    const int pid = theirs->start({{program(), "--child", "sleep"}, {}, "driver"});
    ours->end_all_started("driver");
    ours->end(pid);
    EXPECT_TRUE(theirs->running(pid));
    theirs->end(pid);
}

TEST(WindowsProcesses, RefusesWhatItCannotStartLiterally) {
    test::TempFolder tmp;
    test::write_file(tmp / "run.cmd", "echo hi\r\n");
    auto processes = Processes::system();
    EXPECT_THROW(processes->start({{"C:\\nonexistent\\program.exe"}, {}, "test"}), std::system_error);
    // The batch file exists, so a missing file cannot be the cause of this error.
    EXPECT_THROW(processes->start({{(tmp / "run.cmd").string(), "x"}, {}, "test"}), std::system_error);
    EXPECT_THROW(processes->start({{"pro\"gram.exe"}, {}, "test"}), std::system_error);
    EXPECT_THROW(processes->start({{}, {}, "test"}), std::system_error);
}

}  // namespace
}  // namespace pellum::platform
