/*
 * Gives error kinds their text names and guards access to a Result. Asking a failed request for
 * its response throws the stored error as a Failure, while asking a successful one for its error
 * is a caller's mistake and throws a logic_error.
 */
#include "http/error.h"

namespace pellum::http {

std::string_view to_string(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::proxy: return "proxy";
        case ErrorKind::connect_timeout: return "connect_timeout";
        case ErrorKind::connection_refused: return "connection_refused";
        case ErrorKind::connection_reset: return "connection_reset";
        case ErrorKind::read_timeout: return "read_timeout";
        case ErrorKind::tls: return "tls";
        case ErrorKind::name_resolution: return "name_resolution";
        case ErrorKind::invalid_address: return "invalid_address";
        case ErrorKind::cancelled: return "cancelled";
        case ErrorKind::other: return "other";
    }
    // Reached only by a value outside the enumeration.
    return "other";
}

const Response& Result::response() const {
    if (const auto* r = std::get_if<Response>(&value_)) return *r;
    // Failure carries its own copy of the Error, so a handler can still read the kind and libcurl
    // code after the Result is gone.
    throw Failure(std::get<Error>(value_));
}

Response& Result::response() {
    if (auto* r = std::get_if<Response>(&value_)) return *r;
    throw Failure(std::get<Error>(value_));
}

const Error& Result::error() const {
    if (const auto* e = std::get_if<Error>(&value_)) return *e;
    throw std::logic_error("the request has a response, not an error");
}

}  // namespace pellum::http
