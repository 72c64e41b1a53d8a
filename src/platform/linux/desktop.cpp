#include "platform/desktop.h"

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace pellum::platform {
namespace {

// xdg-open hands the file to the user's program and ends; its exit status says
// whether that worked. Some desktops keep it running as long as the program it
// started: a wait this long means the program is showing.
constexpr auto kOpenerVerdictLimit = std::chrono::seconds(5);

class XdgDesktop final : public Desktop {
public:
    bool open_path(const std::string& path_or_url) override {
        // The path is one argument of xdg-open: no shell ever sees it.
        const char* argv[] = {"xdg-open", path_or_url.c_str(), nullptr};
        pid_t pid = 0;
        if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return false;
        const auto deadline = std::chrono::steady_clock::now() + kOpenerVerdictLimit;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            const pid_t done = ::waitpid(pid, &status, WNOHANG);
            if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
            if (done < 0) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
        return true;
    }

    void hard_exit(int code) override { std::_Exit(code); }
};

}  // namespace

std::shared_ptr<Desktop> Desktop::system() { return std::make_shared<XdgDesktop>(); }

}  // namespace pellum::platform
