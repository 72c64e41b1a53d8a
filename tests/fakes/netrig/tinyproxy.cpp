/*
 * Runs tinyproxy as a child process: the constructor writes a configuration, starts the program
 * and waits until its port accepts connections, so the object can be used at once. The destructor
 * ends the process, and log() reads the file named in that configuration.
 */
#include "netrig/tinyproxy.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "netrig/ports.h"
#include "platform/processes.h"
#include "platform/seam.h"

namespace pellum::netrig {

Tinyproxy::Tinyproxy(const std::filesystem::path& folder, const std::string& user, const std::string& password)
    : folder_(folder) {
    std::filesystem::create_directories(folder_);
    port_ = dead_port();
    const auto config = folder_ / "tinyproxy.conf";
    {
        // Closed at the end of the block, so the whole configuration is written before tinyproxy
        // reads it.
        std::ofstream out(config);
        out << "Port " << port_ << "\nListen 127.0.0.1\nTimeout 30\nMaxClients 50\nAllow 127.0.0.1\n"
            << "LogLevel Info\nLogFile \"" << (folder_ / "tinyproxy.log").string() << "\"\n";
        if (!user.empty()) out << "BasicAuth " << user << " " << password << "\n";
    }
    auto& processes = platform::use<platform::Processes>();
    pid_ = processes.start({{"/usr/bin/tinyproxy", "-d", "-c", config.string()}, folder_ / "tinyproxy.out", "netrig"});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!port_open(port_)) {
        // An exit ends the wait at once; a program that runs without opening its port is given 10
        // seconds.
        if (!processes.running(pid_) || std::chrono::steady_clock::now() > deadline) {
            // A constructor that throws gets no destructor call, so the process is ended here.
            processes.end(pid_);
            throw std::runtime_error("tinyproxy did not start; see " + (folder_ / "tinyproxy.out").string());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

Tinyproxy::~Tinyproxy() { platform::use<platform::Processes>().end(pid_); }

std::string Tinyproxy::log() const {
    std::ifstream in(folder_ / "tinyproxy.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace pellum::netrig
