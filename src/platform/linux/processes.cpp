/*
 * Starts child processes, watches them and ends them. start records each child's pid with its kind
 * in started_, and the other methods act on recorded pids alone. A child stays recorded until
 * reap_locked collects its exit, which running, end and end_all_started all rely on. The mutex
 * guards the map and the reaping, and end releases it between polls so other threads are not held
 * up during the grace period.
 */
#include "platform/processes.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

extern char** environ;

namespace pellum::platform {
namespace {

class PosixProcesses final : public Processes {
public:
    int start(const ProcessSpec& spec) override {
        if (spec.argv.empty()) throw std::system_error(std::make_error_code(std::errc::invalid_argument), "no program");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string output = spec.output.empty() ? "/dev/null" : spec.output.string();
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        // Must follow the opening of standard output, since it duplicates that descriptor; both
        // streams then append to the same file.
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);

        // Own process group, so that ending the child also ends what it started.
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attr, 0);

        std::vector<char*> argv;
        // These pointers borrow from spec.argv, which must stay unchanged until the spawn returns.
        for (const auto& a : spec.argv) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        pid_t pid = 0;
        const int rc = posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
        // posix_spawnp returns its error code instead of setting errno.
        if (rc != 0) throw std::system_error(rc, std::generic_category(), "cannot start " + spec.argv[0]);
        std::lock_guard lock(mutex_);
        started_[pid] = spec.kind;
        return pid;
    }

    bool running(int pid) override {
        std::lock_guard lock(mutex_);
        // A pid not started here, or already reaped, gives -1 and so counts as not running.
        return reap_locked(pid, WNOHANG) == 0;
    }

    void end(int pid) override {
        {
            std::lock_guard lock(mutex_);
            if (!started_.contains(pid)) return;
        }
        ::kill(-pid, SIGTERM);
        ::kill(pid, SIGTERM);
        // The child gets three seconds to end on SIGTERM before SIGKILL follows.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (std::chrono::steady_clock::now() < deadline) {
            {
                std::lock_guard lock(mutex_);
                if (reap_locked(pid, WNOHANG) != 0) return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ::kill(-pid, SIGKILL);
        ::kill(pid, SIGKILL);
        std::lock_guard lock(mutex_);
        // With no WNOHANG this waits until the killed child is collected, so no zombie stays
        // behind.
        reap_locked(pid, 0);
    }

    void end_all_started(std::string_view kind) override {
        // The pids are copied first because end locks the same non-recursive mutex and erases
        // entries from the map.
        std::vector<int> ours;
        {
            std::lock_guard lock(mutex_);
            for (const auto& [pid, k] : started_)
                if (k == kind) ours.push_back(pid);
        }
        for (int pid : ours) end(pid);
    }

private:
    // 0 while the child runs; otherwise the child is reaped and forgotten.
    int reap_locked(int pid, int options) {
        if (!started_.contains(pid)) return -1;
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, options);
        if (r == 0) return 0;
        // Forgotten once reaped, because the system may give the pid to an unrelated process.
        started_.erase(pid);
        return r < 0 ? -1 : r;
    }

    std::mutex mutex_;
    std::map<int, std::string> started_;
};

}  // namespace

std::shared_ptr<Processes> Processes::system() { return std::make_shared<PosixProcesses>(); }

bool runs_as_superuser() { return ::geteuid() == 0; }

}  // namespace pellum::platform
