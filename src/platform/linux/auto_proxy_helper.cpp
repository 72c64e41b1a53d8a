#include "platform/linux/auto_proxy_helper.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <semaphore>
#include <system_error>

#include "platform/folders.h"
#include "platform/linux/curl_support.h"

extern char** environ;

namespace pellum::platform {
namespace {

constexpr std::size_t kMaxAnswerBytes = 64 * 1024;
constexpr int kExitOutOfMemory = 3;  // as the helper says it

// Owns one descriptor. Copying is deleted because two owners would close the same number twice;
// close() resets it to -1, so an early close followed by the destructor does nothing more.
struct Fd {
    int fd = -1;
    Fd() = default;
    explicit Fd(int value) : fd(value) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { close(); }
    void close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

// The script as the helper's standard input: a file already unlinked.
int script_file(const std::string& script) {
    std::string name = (temporary_folder() / "pellum-pac-XXXXXX").string();
    // mkostemp writes the chosen name over the X's, so it needs the string's own writable buffer.
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("skrip auto-proxy: berkas sementara tidak dapat dibuat");
    ::unlink(name.c_str());
    // write may take only part of the data or be interrupted by a signal, so the loop goes on from
    // what was really written.
    for (std::size_t done = 0; done < script.size();) {
        const ssize_t n = ::write(fd, script.data() + done, script.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            throw std::runtime_error("skrip auto-proxy: berkas sementara tidak dapat ditulis");
        }
        done += static_cast<std::size_t>(n);
    }
    ::lseek(fd, 0, SEEK_SET);
    // The rewind is needed because the helper's duplicate shares this file offset: without it the
    // helper would start at the end and read nothing. The caller owns the descriptor.
    return fd;
}

struct Outcome {
    std::string output;
    bool timed_out = false;
    int status = 0;  // as waitpid gives it
};

using Deadline = std::chrono::steady_clock::time_point;

// A turn to run a helper, held until it has been reaped.
class HelperTurn {
public:
    explicit HelperTurn(Deadline deadline) : held_(slots().try_acquire_until(deadline)) {}
    ~HelperTurn() {
        if (held_) slots().release();
    }
    HelperTurn(const HelperTurn&) = delete;
    HelperTurn& operator=(const HelperTurn&) = delete;
    bool held() const { return held_; }

private:
    static std::counting_semaphore<AUTO_PROXY_HELPERS_AT_ONCE>& slots() {
        static std::counting_semaphore<AUTO_PROXY_HELPERS_AT_ONCE> s(AUTO_PROXY_HELPERS_AT_ONCE);
        return s;
    }
    bool held_;
};

// Reads the helper's output until it ends or the deadline passes; then it is reaped.
Outcome await(pid_t pid, int output_fd, Deadline deadline) {
    Outcome outcome;
    char buffer[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            outcome.timed_out = true;
            break;
        }
        pollfd p{output_fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;  // the deadline check ends it
        const ssize_t n = ::read(output_fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        if (outcome.output.size() < kMaxAnswerBytes) outcome.output.append(buffer, static_cast<std::size_t>(n));
    }
    if (outcome.timed_out) ::kill(pid, SIGKILL);
    while (::waitpid(pid, &outcome.status, 0) < 0 && errno == EINTR) {
    }
    return outcome;
}

}  // namespace

std::filesystem::path auto_proxy_helper() {
    const auto program = program_file();
    return (program ? program->parent_path() : std::filesystem::path()) / "pellum_pac";
}

std::string run_auto_proxy_script(const std::string& script, const std::string& url) {
    const Deadline deadline = std::chrono::steady_clock::now() + AUTO_PROXY_SCRIPT_TIME;
    const std::string helper = auto_proxy_helper().string();
    if (::access(helper.c_str(), X_OK) != 0)
        throw std::runtime_error("skrip auto-proxy: program pembantu pellum_pac tidak ditemukan");
    const HelperTurn turn(deadline);
    if (!turn.held())
        throw std::runtime_error("skrip auto-proxy tidak dijalankan: menunggu giliran lebih dari " +
                                 std::to_string(AUTO_PROXY_SCRIPT_TIME.count()) + " detik, " +
                                 std::to_string(AUTO_PROXY_HELPERS_AT_ONCE) + " skrip lain sedang berjalan");
    const Fd input(script_file(script));
    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) throw std::runtime_error("skrip auto-proxy: pipa tidak dapat dibuat");
    Fd output(pipe_fds[0]);
    Fd output_end(pipe_fds[1]);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input.fd, 0);
    posix_spawn_file_actions_adddup2(&actions, output_end.fd, 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const std::string host = host_of(url);
    std::string program_arg = helper, url_arg = url, host_arg = host;
    char* argv[] = {program_arg.data(), url_arg.data(), host_arg.data(), nullptr};
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, helper.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("skrip auto-proxy: pellum_pac gagal dijalankan: " + std::string(std::strerror(rc)));
    output_end.close();  // the helper holds the only writing end now

    const Outcome outcome = await(pid, output.fd, deadline);
    if (outcome.timed_out)
        throw AutoProxyScriptStopped("skrip auto-proxy dihentikan: berjalan lebih dari " +
                                     std::to_string(AUTO_PROXY_SCRIPT_TIME.count()) + " detik");
    if (WIFSIGNALED(outcome.status))
        throw AutoProxyScriptStopped("skrip auto-proxy dihentikan oleh batas waktu atau memori (sinyal " +
                                     std::to_string(WTERMSIG(outcome.status)) + ")");
    const int code = WIFEXITED(outcome.status) ? WEXITSTATUS(outcome.status) : -1;
    if (code == kExitOutOfMemory) throw AutoProxyScriptStopped("skrip auto-proxy dihentikan: melewati batas memori");
    if (code != 0)
        throw std::runtime_error(outcome.output.empty() ? "skrip auto-proxy gagal dijalankan" : outcome.output);
    return outcome.output;
}

}  // namespace pellum::platform
