#pragma once
// A small HTTP/1.1 server on 127.0.0.1 with a free port, for the tests of the
// system's own network functions. One connection at a time, closed after each answer.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace pellum::test {

struct ReceivedRequest {
    std::string method;
    std::string target;                          // path and query as sent
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
};

struct Reply {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
};

class LocalHttpServer {
public:
    explicit LocalHttpServer(std::function<Reply(const ReceivedRequest&)> handler);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& target) const;
    std::vector<ReceivedRequest> received();

private:
    void serve();
    void answer(std::uintptr_t client);

    std::function<Reply(const ReceivedRequest&)> handler_;
    int port_ = 0;  // before listener_: set while the listener is made
    std::uintptr_t listener_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::vector<ReceivedRequest> received_;
    std::thread thread_;
};

// A port on 127.0.0.1 where nothing listens.
int refused_port();

}  // namespace pellum::test
