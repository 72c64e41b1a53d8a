#pragma once
// The one HTTP session the process shares: kept-alive connections, safe from any
// number of threads at once (each request borrows a connection cache of its own).

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "http/client.h"

namespace pellum::net {

class HttpSession {
public:
    explicit HttpSession(std::string user_agent);
    HttpSession(const HttpSession&) = delete;
    HttpSession& operator=(const HttpSession&) = delete;

    // Sends the request with the session's User-Agent unless it names its own.
    http::Result send(http::Request request);

private:
    std::unique_ptr<http::Client> borrow();
    void give_back(std::unique_ptr<http::Client> client);

    std::string user_agent_;
    std::mutex idle_lock_;
    std::vector<std::unique_ptr<http::Client>> idle_;
};

// Made on first use, after the trust-store switch; never replaced.
HttpSession& _get_session();

}  // namespace pellum::net
