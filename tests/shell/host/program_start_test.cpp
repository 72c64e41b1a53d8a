// The real program started as a user starts it, with every outside address dead:
// how it starts without a display, from a deleted working folder, and with remote
// debugging asked for in the environment.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "offline_shell.h"
#include "temp_folder.h"

namespace pellum::test {
namespace {

using namespace std::chrono_literals;

// The version that follows in the ready line is left out, so a new version number does not break
// these tests.
constexpr char kReady[] = "System Ready. Application: Pellum by Dravo";

// A test may change env_ until start() hands it to one child, then watches that child through
// exit_code() or says(). pid_ is above zero just while a child is running or not yet reaped.
class ProgramStart : public ::testing::Test {
protected:
    ProgramStart() {
        const std::string dead_port = std::to_string(closed_local_port());
        const std::string dead = "http://127.0.0.1:" + dead_port;
        // This map is the child's whole environment. Apart from PATH nothing comes from the test's
        // own, so a developer's settings cannot change the result.
        env_ = {{"HOME", home_.path().string()},
                {"XDG_CONFIG_HOME", (home_ / "config").string()},
                {"XDG_DATA_HOME", (home_ / "data").string()},
                {"PELLUM_DATA_DIR", data_folder().string()},
                {"PELLUM_OUTPUT_DIR", (home_ / "Hasil").string()},
                {"PATH", std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"},
                {"DRAVO_API_BASE_URL", dead},
                {"PELLUM_PORTAL_URL", dead},
                {"PELLUM_TELEGRAM_API_BASE", dead},
                {"PELLUM_SERVICE_API_HOST", "127.0.0.1"},
                {"PELLUM_SERVICE_API_PORT", dead_port},
                {"PELLUM_SERVICE_HEALTH_URL", dead + "/health"},
                {"PELLUM_PUBLIC_DNS_PROBE_HOST", "127.0.0.1"},
                {"PELLUM_PUBLIC_DNS_PROBE_PORT", dead_port},
                {"QT_QPA_PLATFORM", "offscreen"},
                {"QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu"}};
        // Chromium refuses to start as root with its sandbox on.
        if (::geteuid() == 0) env_["QTWEBENGINE_DISABLE_SANDBOX"] = "1";
    }
    // Runs after a failed ASSERT too, and before home_ is destroyed, so the program has ended
    // before its folder object goes.
    ~ProgramStart() override { stop(); }

    std::filesystem::path data_folder() const { return home_ / "Pellum_by_Dravo_Data"; }

    // Starts the program in `working_folder`; a folder named "deleted" is removed
    // once the program stands in it.
    void start(const std::filesystem::path& working_folder, bool delete_it = false) {
        // Strings and pointer arrays are built before fork(), because a child forked from a
        // process with several threads may call only async-signal-safe functions until execve().
        std::vector<std::string> entries;
        for (const auto& [name, value] : env_) entries.push_back(name + "=" + value);
        std::vector<char*> envp;
        // envp points into entries, so entries must not change from here on.
        for (auto& e : entries) envp.push_back(e.data());
        envp.push_back(nullptr);
        const std::string out = (home_ / "stdout.txt").string();
        const std::string err = (home_ / "stderr.txt").string();
        // Created empty here so that a read before the child has opened them finds a file.
        write_file(out, "");
        write_file(err, "");
        // Must be an absolute path, since the child changes its folder before execve().
        char program[] = PELLUM_PROGRAM;
        char* argv[] = {program, nullptr};
        pid_ = ::fork();
        ASSERT_GE(pid_, 0);
        if (pid_ == 0) {
            ::setpgid(0, 0);  // its web engine goes with it when the test ends it
            const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            // Codes 120 to 123 tell which step failed: redirecting the output, entering the
            // folder, removing it or running the program.
            if (o < 0 || e < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0) ::_exit(120);
            if (::chdir(working_folder.c_str()) != 0) ::_exit(121);
            // rmdir() takes only an empty folder, and it comes after chdir() because a removed
            // folder can no longer be entered.
            if (delete_it && ::rmdir(working_folder.c_str()) != 0) ::_exit(122);
            ::execve(program, argv, envp.data());
            ::_exit(123);
        }
    }
    // The exit code once it has ended within `limit`; none while it still runs.
    std::optional<int> exit_code(std::chrono::milliseconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        // The child is checked before the clock, so a limit of 0ms still gets one real check.
        for (;;) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                // Once waitpid() has reaped the child its number may be reused, so it is forgotten
                // and stop() does nothing.
                pid_ = 0;
                // A signal gives 128 plus its number, as in a shell: SIGKILL, 9, becomes 137.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (std::chrono::steady_clock::now() > until) return std::nullopt;
            std::this_thread::sleep_for(20ms);
        }
    }
    // Waits for `text` on the program's standard output while it runs.
    bool says(const std::string& text, std::chrono::milliseconds limit = 60s) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            if (standard_output().find(text) != std::string::npos) return true;
            if (exit_code(0ms)) return false;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }
    std::string standard_output() const { return read_file(home_ / "stdout.txt"); }
    std::string standard_error() const { return read_file(home_ / "stderr.txt"); }
    void stop() {
        // Covers no child (0) and a failed fork (-1). Without it, 0 would signal the test's own
        // process group and -1, negated, process 1. A positive pid_ is negated to reach the whole
        // group the child set up.
        if (pid_ <= 0) return;
        ::kill(-pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }

    TempFolder home_;
    std::map<std::string, std::string> env_;
    pid_t pid_ = 0;
};

TEST_F(ProgramStart, WithoutADisplayTheStartUpFailureIsRecordedAndTheExitCodeIsOne) {
    // env_ holds no DISPLAY or WAYLAND_DISPLAY either, so the toolkit finds no display even on a
    // developer's desktop.
    env_.erase("QT_QPA_PLATFORM");  // the desktop's own platform, which needs a display
    start(home_.path());
    const auto code = exit_code(30s);
    ASSERT_TRUE(code) << "the program did not end";
    EXPECT_EQ(*code, 1) << standard_error();
    EXPECT_NE(standard_error().find("Start-up failed while starting the window toolkit"), std::string::npos)
        << standard_error();
    const auto report = read_file(data_folder() / "startup_error.log");
    // rfind() from position 0 matches only at the front, so the report must begin with this
    // heading, line break included.
    EXPECT_EQ(report.rfind("\n=== FATAL STARTUP ERROR (", 0), 0u) << report;
    EXPECT_NE(report.find("window toolkit"), std::string::npos) << report;
}

TEST_F(ProgramStart, AWorkingFolderThatHasBeenDeletedDoesNotStopTheStart) {
    const auto gone = home_ / "deleted";
    std::filesystem::create_directory(gone);
    start(gone, true);
    EXPECT_TRUE(says(kReady)) << "stdout:\n" << standard_output() << "\nstderr:\n" << standard_error();
}

bool accepts_connections(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

TEST_F(ProgramStart, RemoteDebuggingAskedForInTheEnvironmentStaysClosed) {
    const int port = closed_local_port();
    env_["QTWEBENGINE_CHROMIUM_FLAGS"] = "--disable-gpu --remote-debugging-port=" + std::to_string(port);
    env_["QTWEBENGINE_REMOTE_DEBUGGING"] = std::to_string(port);
    start(home_.path());
    // The port is tried after the ready line; earlier, a closed port could just mean the program
    // had not got that far.
    ASSERT_TRUE(says(kReady)) << standard_error();
    EXPECT_FALSE(accepts_connections(port)) << "remote debugging is open on " << port;
}

}  // namespace
}  // namespace pellum::test
