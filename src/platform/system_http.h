#pragma once
// The system's own HTTP path, tried last when the transport's own client fails:
// on Windows the Internet functions (WinINet) with the user's Internet settings and
// integrated proxy authentication; on Linux a second libcurl path that answers proxy
// authentication with the user's Kerberos/NTLM ticket.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pellum::platform {

// A failing step of the system path. Its text names the step and the system's error
// code, with the host at most: never a path, a query or a credential.
class SystemHttpError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SystemHttpRequest {
    std::string url;           // the address as the caller gave it
    std::string scheme;        // "http" or "https"
    std::string host;          // lower case
    int port = 0;
    std::string object_name;   // path ("/" when empty) and "?query" when there is one
    std::string method;        // upper case
    std::string user_agent;
    std::vector<std::pair<std::string, std::string>> headers;  // sent in this order, as given
    std::string body;          // empty: none
    int timeout_ms = 20000;    // applied to connecting, sending and receiving each
    // Proxy the transport found for this address ("http://h:p", "socks5://h:p"); empty:
    // direct. Windows ignores it: WinINet applies the user's Internet settings itself.
    std::string system_proxy;
    // False: a redirect is answered as it is, for callers that must know where the
    // bytes come from.
    bool follow_redirects = true;
};

struct SystemHttpHead {
    int status = 0;                              // 0 when the system reported no status
    std::map<std::string, std::string> headers;  // later duplicates replace earlier ones; empty when
                                                 // the header block exceeds 16,384 bytes
};

// Receives each chunk of the body in order, the head already known. Whatever it
// throws ends the request and reaches the caller of `request` unchanged.
using SystemHttpChunkSink = std::function<void(std::string_view chunk, const SystemHttpHead& head)>;

class SystemHttp {
public:
    virtual ~SystemHttp() = default;

    // One complete request. Chunks are at most `chunk_size` bytes; the head is returned
    // after the whole body has been handed to `sink`. Throws SystemHttpError for a step
    // that fails; every handle it opened is closed on every way out.
    virtual SystemHttpHead request(const SystemHttpRequest& request, std::size_t chunk_size,
                                   const SystemHttpChunkSink& sink) = 0;

    static std::shared_ptr<SystemHttp> system();
};

}  // namespace pellum::platform
