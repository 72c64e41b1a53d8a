/*
 * Turns the HTTP client's error kinds into exception texts and answers two questions about them.
 * The text is fixed at construction, while the original error is kept so that later decisions rest
 * mainly on its kind and not on the wording.
 */
#include "net/transport_error.h"

namespace pellum::net {
namespace {

const char* kind_words(http::ErrorKind kind) {
    switch (kind) {
        case http::ErrorKind::proxy: return "ProxyError: Cannot connect to proxy";
        case http::ErrorKind::connect_timeout: return "ConnectTimeout: connection timed out";
        case http::ErrorKind::connection_refused: return "ConnectionError: Connection refused";
        case http::ErrorKind::connection_reset: return "ConnectionError: Connection reset or aborted";
        case http::ErrorKind::read_timeout: return "ReadTimeout: read timed out";
        case http::ErrorKind::tls: return "SSLError: TLS handshake or certificate verification failed";
        case http::ErrorKind::name_resolution: return "NameResolutionError: Failed to resolve host name";
        case http::ErrorKind::invalid_address: return "InvalidURL: the address cannot be used";
        case http::ErrorKind::cancelled: return "RequestCancelled: the transfer was stopped";
        // Shares the general text below with any value outside the list.
        case http::ErrorKind::other: break;
    }
    return "RequestException: the request failed";
}

}  // namespace

std::string transport_error_text(const http::Error& error) {
    std::string text = kind_words(error.kind);
    // A read time-out with the message "x" gives "ReadTimeout: read timed out: x"; without a
    // message no colon is added.
    if (!error.message.empty()) text += ": " + error.message;
    return text;
}

// The base class is initialised before error_, so the text is built before the error is moved
// from.
TransportError::TransportError(http::Error error)
    : NetworkError(transport_error_text(error)), error_(std::move(error)) {}

bool TransportError::is_connection_failure() const {
    switch (error_.kind) {
        case http::ErrorKind::proxy:
        case http::ErrorKind::connect_timeout:
        case http::ErrorKind::connection_refused:
        case http::ErrorKind::connection_reset:
        case http::ErrorKind::tls:
        case http::ErrorKind::name_resolution:
            return true;
        // Read time-outs, bad addresses, cancellations and unclassified errors end here, as would
        // a newly added kind.
        default:
            return false;
    }
}

bool TransportError::is_proxy_authentication() const {
    // The kind alone cannot tell a demand for credentials from an unreachable proxy, so this
    // depends on the client's message containing these exact words.
    return error_.kind == http::ErrorKind::proxy && error_.message.find("response 407") != std::string::npos;
}

}  // namespace pellum::net
