/*
 * Sends requests through a small pool of reusable HTTP clients. Each send takes an idle client or
 * makes a new one, uses it outside the lock, then returns it, so parallel requests never share a
 * client. The process-wide session is created under its own lock on first use.
 */
#include "net/shared_session.h"

#include <algorithm>
#include <strings.h>

#include "net/trust_store.h"
#include "net/user_agent.h"

namespace pellum::net {
namespace {

// Limits what is kept, not what runs: with six requests at once, six clients exist and the last
// two returned are destroyed.
constexpr std::size_t max_idle_clients = 4;

}  // namespace

HttpSession::HttpSession(std::string user_agent) : user_agent_(std::move(user_agent)) {}

http::Result HttpSession::send(http::Request request) {
    const bool names_agent = std::any_of(request.headers.begin(), request.headers.end(), [](const http::Header& h) {
        return ::strcasecmp(h.name.c_str(), "User-Agent") == 0;
    });
    if (!names_agent) request.headers.push_back({"User-Agent", user_agent_});
    auto client = borrow();
    http::Result result = client->send(request);
    give_back(std::move(client));
    return result;
}

std::unique_ptr<http::Client> HttpSession::borrow() {
    {
        std::lock_guard guard(idle_lock_);
        if (!idle_.empty()) {
            // Takes the client returned last, whose connections have been idle for the shortest
            // time.
            auto client = std::move(idle_.back());
            idle_.pop_back();
            return client;
        }
    }
    return std::make_unique<http::Client>();
}

void HttpSession::give_back(std::unique_ptr<http::Client> client) {
    std::lock_guard guard(idle_lock_);
    if (idle_.size() < max_idle_clients) idle_.push_back(std::move(client));
}

HttpSession& _get_session() {
    static std::mutex session_lock;
    static std::unique_ptr<HttpSession> shared;
    std::lock_guard guard(session_lock);
    if (!shared) {
        // Must precede the session; if either step throws, shared stays empty and the next call
        // tries again.
        ensure_system_truststore();
        shared = std::make_unique<HttpSession>(get_default_user_agent());
    }
    return *shared;
}

}  // namespace pellum::net
