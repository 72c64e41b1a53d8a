#pragma once
// Why a request got no response. The message carries libcurl's own words but never
// the path or query of the address (a bot token travels in the path).

#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "http/response.h"

namespace pellum::http {

enum class ErrorKind {
    proxy,               // the proxy could not be reached, resolved or refused the tunnel
    connect_timeout,     // no connection within the connect time-out
    connection_refused,  // the server or the network turned the connection away
    connection_reset,    // the connection broke, or closed without an answer
    read_timeout,        // connected, but the answer did not come in time
    tls,                 // handshake or certificate verification failed
    name_resolution,     // the host name could not be resolved
    invalid_address,     // the address is malformed or of an unsupported scheme
    cancelled,           // a body or head callback asked to stop
    other,
};

std::string_view to_string(ErrorKind kind);

struct Error {
    ErrorKind kind = ErrorKind::other;
    std::string message;   // e.g. "Couldn't connect to server (Failed to connect to 127.0.0.1 port 9 ...)"
    int curl_code = 0;
    bool via_proxy = false;  // the request went (or tried to go) through a proxy
};

// The thrown form of an Error, for callers that prefer exceptions.
class Failure : public std::runtime_error {
public:
    explicit Failure(Error e) : std::runtime_error(e.message), error_(std::move(e)) {}
    const Error& error() const { return error_; }

private:
    Error error_;
};

// One response or one error.
class Result {
public:
    Result(Response r) : value_(std::move(r)) {}
    Result(Error e) : value_(std::move(e)) {}

    bool ok() const { return std::holds_alternative<Response>(value_); }
    explicit operator bool() const { return ok(); }
    // The response; throws Failure when there is none.
    const Response& response() const;
    Response& response();
    // The error; throws std::logic_error when there is a response.
    const Error& error() const;

private:
    std::variant<Response, Error> value_;
};

}  // namespace pellum::http
