/*
 * Turns libcurl's result code and a few facts about the connection into one ErrorKind, and masks
 * secrets in error text. The facts are tested before the code, because one code can stand for
 * several causes.
 */
#include "http/failure_kind.h"

#include <curl/curl.h>

namespace pellum::http {

ErrorKind classify(const TransferFacts& f) {
    // Comes first, since a stop by callback otherwise looks like a write error.
    if (f.cancelled) return ErrorKind::cancelled;
    // A refused tunnel, such as a 407 reply to CONNECT, is the proxy's doing whatever code libcurl
    // gives; 0 and 200 fall through.
    if (f.proxy_connect_status >= 300) return ErrorKind::proxy;
    switch (static_cast<CURLcode>(f.curl_code)) {
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_PROXY:
            return ErrorKind::proxy;
        case CURLE_COULDNT_RESOLVE_HOST:
            return ErrorKind::name_resolution;
        case CURLE_URL_MALFORMAT:
        case CURLE_UNSUPPORTED_PROTOCOL:
            return ErrorKind::invalid_address;
        case CURLE_COULDNT_CONNECT:
            // Through a proxy, the connection that failed is the one to the proxy, not to the
            // server.
            return f.via_proxy ? ErrorKind::proxy : ErrorKind::connection_refused;
        case CURLE_OPERATION_TIMEDOUT:
            // libcurl uses one code for connect, total and idle time-outs; whether a connection
            // was made tells them apart.
            if (f.connected) return ErrorKind::read_timeout;
            return f.via_proxy ? ErrorKind::proxy : ErrorKind::connect_timeout;
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
            return ErrorKind::connection_reset;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_SHUTDOWN_FAILED:
        case CURLE_USE_SSL_FAILED:
            return ErrorKind::tls;
        default:
            return ErrorKind::other;
    }
}

std::string scrubbed(std::string message, std::initializer_list<std::string_view> secret_parts) {
    static constexpr std::string_view mask = "***";
    for (std::string_view part : secret_parts) {
        // This also skips empty parts, which would match at every position.
        if (part.size() < 2) continue;  // "/" alone tells nothing and is everywhere
        // The search resumes after the mask, so a part made of asterisks cannot match its own
        // replacement forever.
        for (auto at = message.find(part); at != std::string::npos; at = message.find(part, at + mask.size()))
            message.replace(at, part.size(), mask);
    }
    return message;
}

}  // namespace pellum::http
