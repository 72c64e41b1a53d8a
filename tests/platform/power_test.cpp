// The keep-awake holder must never outlive the program, however the program ends.
#include "platform/power.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <fstream>
#include <string>
#include <thread>

#include "program_on_path.h"

namespace pellum::platform {
namespace {

using namespace std::chrono_literals;

// Gone, or a zombie nobody has reaped yet: either way it holds nothing.
bool has_ended(int pid) {
    // The line reads like "1234 (sleep) S 1 ...": the state letter comes two characters after the
    // closing bracket. No file, or no line in it, means the process is gone.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    const auto state = line.find(") ");
    return state == std::string::npos || line[state + 2] == 'Z';
}

// Tests the condition before the deadline, so it runs at least once even with a zero limit, and
// once more after the last sleep.
bool wait_for(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

TEST(Power, TheHolderEndsWhenTheProgramIsKilled) {
    // The stand-in drops the inhibitor's options, notes its id and becomes the held command.
    test::ProgramOnPath inhibitor("systemd-inhibit",
                                  "echo $$ > \"${0%/*}/holder\"\n"
                                  "while [ \"${1#--}\" != \"$1\" ]; do shift; done\n"
                                  "exec \"$@\"");
    // exec keeps the process id, so the id the script wrote with $$ is also that of the held
    // command.
    const auto holder_file = inhibitor.folder() / "holder";

    const pid_t program = ::fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        const bool held = Power::system()->keep_awake();
        // _exit leaves the forked child without running the test program's exit handlers or
        // destructors, which belong to the parent.
        if (!held) ::_exit(3);
        for (;;) ::pause();
    }
    int holder = 0;
    const bool noted = wait_for(
        [&] {
            std::ifstream in(holder_file);
            // An empty file fails the read and is tried again. The holder must also be seen alive,
            // or its end later on would prove nothing.
            return static_cast<bool>(in >> holder) && !has_ended(holder);
        },
        10s);
    ::kill(program, SIGKILL);
    ::waitpid(program, nullptr, 0);
    // Checked only after the child is killed and reaped, so a failure here leaves no program
    // behind.
    ASSERT_TRUE(noted) << "the program never held the computer awake";
    EXPECT_TRUE(wait_for([&] { return has_ended(holder); }, 5s)) << "the holder outlived the program";
    if (!has_ended(holder)) ::kill(holder, SIGKILL);
}

TEST(Power, AllowingSleepEndsTheHolderAndKeepingAwakeAgainHoldsAgain) {
    // This script appends with >>, so each holder that starts adds its id to the list.
    test::ProgramOnPath inhibitor("systemd-inhibit",
                                  "echo $$ >> \"${0%/*}/holders\"\n"
                                  "while [ \"${1#--}\" != \"$1\" ]; do shift; done\n"
                                  "exec \"$@\"");
    auto power = Power::system();
    ASSERT_TRUE(power->keep_awake());
    ASSERT_TRUE(power->keep_awake()) << "a second call while held is harmless";
    power->allow_sleep();
    ASSERT_TRUE(power->keep_awake());
    power->allow_sleep();

    std::ifstream in(inhibitor.folder() / "holders");
    int pid = 0;
    int count = 0;
    while (in >> pid) {
        ++count;
        // There is no polling here: the holder must have ended by the time allow_sleep returns.
        EXPECT_TRUE(has_ended(pid)) << pid;
    }
    // Three keep_awake calls give two ids, because the repeated call while held starts no second
    // holder.
    EXPECT_EQ(count, 2);
}

TEST(Power, WithoutAnInhibitorTheComputerIsNotHeld) {
    test::ProgramOnPath inhibitor("systemd-inhibit", "echo 'Failed to connect to bus' >&2; exit 1");
    EXPECT_FALSE(Power::system()->keep_awake());
}

}  // namespace
}  // namespace pellum::platform
