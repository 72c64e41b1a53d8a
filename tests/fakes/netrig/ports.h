#pragma once

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace pellum::netrig {

// A port on 127.0.0.1 where nothing listens: connections are refused.
int dead_port();

// Accepts connections on 127.0.0.1 and never answers: reads hang until the peer gives up.
class SilentListener {
public:
    SilentListener();
    ~SilentListener();
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    int port() const { return port_; }
    // Connections accepted so far.
    int accepted();

private:
    int listen_fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::mutex lock_;
    std::vector<int> accepted_;
    std::thread thread_;
};

// True when something accepts connections on 127.0.0.1:port.
bool port_open(int port);

}  // namespace pellum::netrig
