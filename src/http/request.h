#pragma once
// What one HTTP request asks for. Plain data: no libcurl type crosses this header.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace pellum::http {

struct Header {
    std::string name;
    std::string value;
};
using Headers = std::vector<Header>;

// How a proxy may ask us to authenticate; `any` lets the proxy choose among
// every scheme libcurl offers (Basic, Digest, NTLM, Negotiate).
enum class ProxyAuth { any, basic, digest, ntlm, negotiate };

struct ProxySettings {
    enum class Mode {
        environment,  // http_proxy / https_proxy / all_proxy / no_proxy of the process
        direct,       // no proxy at all, whatever the environment says
        url,          // the proxy in `url`
    };
    Mode mode = Mode::environment;
    std::string url;           // "http://host:port", "https://...", "socks5h://..."
    std::string no_proxy;      // hosts reached directly: "localhost,.corp.example,10.1.2.3", "*" for all
    ProxyAuth auth = ProxyAuth::any;
    std::string username;      // empty: none, or with `current_user` the logged-in user
    std::string password;
    bool current_user = false; // NTLM/Negotiate with the credentials of the logged-in user
    std::string ca_file;       // trust for an https:// proxy; empty: the system store

    static ProxySettings none() {
        ProxySettings p;
        p.mode = Mode::direct;
        return p;
    }
    static ProxySettings at(std::string proxy_url) {
        ProxySettings p;
        p.mode = Mode::url;
        p.url = std::move(proxy_url);
        return p;
    }
};

// Receives the body in pieces as it arrives; returning false cancels the transfer.
using BodySink = std::function<bool(std::string_view chunk)>;
// Called once with the status and headers of the final response, before its first
// body piece; returning false cancels the transfer.
using HeadSink = std::function<bool(long status, const Headers& headers)>;

struct Request {
    std::string method = "GET";
    std::string url;
    Headers headers;
    std::string body;

    std::chrono::milliseconds connect_timeout{10000};
    std::chrono::milliseconds total_timeout{30000};  // zero: no limit
    std::chrono::milliseconds idle_timeout{0};       // no byte for this long ends it; zero: off

    ProxySettings proxy;
    // Trust: certificates are always verified. All empty: the system's store; else
    // the PEM text held in memory (`ca_pem`), or failing that the PEM file and the
    // folder of hashed certificates, each when given.
    std::string ca_file;
    std::string ca_dir;
    std::string ca_pem;

    bool follow_redirects = true;
    long max_redirects = 10;

    // When set, the body goes here piece by piece instead of into Response::body.
    BodySink on_body;
    HeadSink on_head;

    static Request get(std::string url) {
        Request r;
        r.url = std::move(url);
        return r;
    }
    static Request post_json(std::string url, const nlohmann::ordered_json& body) {
        Request r;
        r.method = "POST";
        r.url = std::move(url);
        r.set_json(body);
        return r;
    }
    // Sets the body to the JSON text (members in their order) and its content type.
    void set_json(const nlohmann::ordered_json& value);
    // Replaces the header of that name (case-insensitive) or adds it.
    void set_header(std::string name, std::string value);
};

}  // namespace pellum::http
