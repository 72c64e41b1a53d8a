#pragma once
// What the transport raises. Every text names the failure in words an error text
// can sort by (proxy, timed out, refused, reset, SSL, failed to resolve) and shows
// an address at most as scheme, host and port.

#include <stdexcept>
#include <string>

#include "http/error.h"

namespace pellum::net {

class NetworkError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A failure of the HTTP client itself: proxy, connect time-out, refused or reset
// connection, read time-out, TLS, name resolution, invalid address.
class TransportError : public NetworkError {
public:
    explicit TransportError(http::Error error);
    const http::Error& error() const { return error_; }
    // Failures to make or keep a connection, after which a direct retry may help:
    // not a read time-out, not an invalid address.
    bool is_connection_failure() const;
    // The proxy asked for credentials inside the tunnel set-up ("CONNECT ... 407").
    bool is_proxy_authentication() const;

private:
    http::Error error_;
};

// A plain connection error of the transport's own ("HTTP 407 Proxy Authentication Required").
class ConnectionError : public NetworkError {
public:
    using NetworkError::NetworkError;
};

inline constexpr const char* PROXY_AUTH_REQUIRED_TEXT = "HTTP 407 Proxy Authentication Required";

// The text of an HTTP client failure, led by its kind.
std::string transport_error_text(const http::Error& error);

}  // namespace pellum::net
