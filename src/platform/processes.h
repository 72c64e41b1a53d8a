#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pellum::platform {

struct ProcessSpec {
    std::vector<std::string> argv;   // argv[0] is the program; started directly, never via a shell
    std::filesystem::path output;    // standard output and error go here; empty: discarded
    std::string kind;                // groups children so that only ours of one kind are ended
};

// Child processes this program starts, and only those.
class Processes {
public:
    virtual ~Processes() = default;
    // Starts the process and returns its id; throws std::system_error when it cannot.
    virtual int start(const ProcessSpec& spec) = 0;
    virtual bool running(int pid) = 0;
    // Asks the child to end, then forces it after a grace period; reaps it.
    virtual void end(int pid) = 0;
    // Ends every child of `kind` that this program started and that still runs.
    virtual void end_all_started(std::string_view kind) = 0;

    static std::shared_ptr<Processes> system();
};

// True when this program runs as the system's all-powerful user (root); never on Windows.
bool runs_as_superuser();

}  // namespace pellum::platform
