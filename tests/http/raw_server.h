#pragma once
// A TCP listener on 127.0.0.1 that answers each connection with a script of our
// own: for failures no real HTTP server will produce on demand.

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pellum::test {

class RawServer {
public:
    enum class Behaviour {
        silent,  // accepts, reads, never answers
        reset,   // accepts, reads the request, then resets the connection
        script,  // answers every request with `reply(request_head)`
    };
    explicit RawServer(Behaviour behaviour, std::function<std::string(const std::string&)> reply = {});
    ~RawServer();

    int port() const { return port_; }
    // The request heads received so far.
    std::vector<std::string> requests();

private:
    void serve(int client);

    Behaviour behaviour_;
    std::function<std::string(const std::string&)> reply_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::vector<std::string> requests_;
    std::vector<int> clients_;
    std::vector<std::thread> threads_;
    std::thread acceptor_;
};

// A port on 127.0.0.1 where nothing listens.
int closed_port();

// A listener whose accept queue is full, so that a new connection never completes.
class FullListener {
public:
    FullListener();
    ~FullListener();
    int port() const { return port_; }

private:
    int listener_ = -1;
    int port_ = 0;
    std::vector<int> fillers_;
};

}  // namespace pellum::test
