#pragma once
// A chromedriver started by us: on a free port of 127.0.0.1 (it picks the port
// itself, so no other program can take it between choosing and binding), ready
// once its /status says so, ended with this object.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace pellum::webdriver {

class DriverProcess {
public:
    // Starts `program` and waits, in real time up to `ready_limit`, until it
    // takes sessions. Throws SessionNotCreatedError with the driver's own output
    // when it cannot be started or ends before it is ready.
    static std::unique_ptr<DriverProcess> start(const std::filesystem::path& program,
                                                std::chrono::milliseconds ready_limit = std::chrono::seconds(20));
    ~DriverProcess();  // ends the driver and what it started
    DriverProcess(const DriverProcess&) = delete;
    DriverProcess& operator=(const DriverProcess&) = delete;

    const std::string& base_url() const { return base_url_; }  // "http://127.0.0.1:<port>"
    int pid() const { return pid_; }
    bool running() const;
    void end();
    // What the driver wrote so far (its start line, its errors).
    std::string output() const;

    // The kind under which drivers are registered with the process service.
    static constexpr const char* kind = "chromedriver";

private:
    DriverProcess(int pid, std::filesystem::path output_file);
    int pid_;
    std::filesystem::path output_file_;
    std::string base_url_;
    bool ended_ = false;
};

}  // namespace pellum::webdriver
