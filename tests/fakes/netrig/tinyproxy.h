#pragma once

#include <filesystem>
#include <string>

namespace pellum::netrig {

// tinyproxy on 127.0.0.1 and a free port; with a user it demands Basic
// authentication (407). Ended by its process id when destroyed.
class Tinyproxy {
public:
    Tinyproxy(const std::filesystem::path& folder, const std::string& user = "", const std::string& password = "");
    ~Tinyproxy();
    Tinyproxy(const Tinyproxy&) = delete;
    Tinyproxy& operator=(const Tinyproxy&) = delete;

    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
    // tinyproxy's log: which requests it carried.
    std::string log() const;

private:
    std::filesystem::path folder_;
    int port_ = 0;
    int pid_ = 0;
};

}  // namespace pellum::netrig
