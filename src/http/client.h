#pragma once
// A keep-alive HTTP client: one connection cache reused across its requests.
// One client serves one request at a time (calls from several threads queue);
// give each thread its own client for parallel requests.

#include <memory>
#include <mutex>

#include "http/error.h"
#include "http/request.h"
#include "http/response.h"

namespace pellum::http {

class Client {
public:
    Client();
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // Never throws for network failures: they come back as the Result's error.
    Result send(const Request& request);

private:
    struct Handle;
    std::mutex mutex_;
    std::unique_ptr<Handle> handle_;
};

// One request on a client of its own.
Result send(const Request& request);

}  // namespace pellum::http
