#include "platform/desktop.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <thread>

extern char** environ;

namespace pellum::platform {
namespace {

class XdgDesktop final : public Desktop {
public:
    bool open_path(const std::string& path_or_url) override {
        // The path is one argument of xdg-open: no shell ever sees it.
        const char* argv[] = {"xdg-open", path_or_url.c_str(), nullptr};
        pid_t pid = 0;
        if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return false;
        std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
        return true;
    }

    void hard_exit(int code) override { std::_Exit(code); }
};

}  // namespace

std::shared_ptr<Desktop> Desktop::system() { return std::make_shared<XdgDesktop>(); }

}  // namespace pellum::platform
