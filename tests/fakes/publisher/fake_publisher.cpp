/*
 * Runs an HTTP or HTTPS server on its own thread that plays back scripted answers and records the
 * requests its routes receive. The constructor picks the server type, sets the routes, binds a
 * port and waits until the server runs, so a request can be sent as soon as it returns. The
 * version route uses up queued answers first and then repeats the standing one. Handlers and
 * setters share the answers, the installer and the log under one mutex.
 */
#include "fake_publisher.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <cctype>
#include <deque>
#include <stdexcept>
#include <thread>

namespace pellum::fakes {
namespace {

constexpr const char* kApiPrefix = "/api/pellum";

// Lets unique_ptr free the key through OpenSSL's own function, also when self_signed() throws
// halfway.
struct KeyDeleter {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertDeleter {
    void operator()(X509* c) const { X509_free(c); }
};

// A certificate for 127.0.0.1 signed by its own key: what a TLS-inspecting
// gateway looks like to a client that does not know the gateway's root.
std::pair<std::unique_ptr<X509, CertDeleter>, std::unique_ptr<EVP_PKEY, KeyDeleter>> self_signed() {
    std::unique_ptr<EVP_PKEY, KeyDeleter> key(EVP_EC_gen("P-256"));
    std::unique_ptr<X509, CertDeleter> cert(X509_new());
    if (!key || !cert) throw std::runtime_error("fake publisher: no key or certificate");
    // X.509 versions are stored counting from zero, so 2 means version 3.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    // Valid from an hour ago until 24 hours from now, so a client whose clock runs a little behind
    // still finds it valid.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                               -1, 0);
    // The issuer equals the subject, which together with signing by its own key makes the
    // certificate self-signed.
    X509_set_issuer_name(cert.get(), name);
    // Signing comes last because the signature covers the fields set above; a later change would
    // make it invalid.
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0) throw std::runtime_error("fake publisher: signing failed");
    return {std::move(cert), std::move(key)};
}

std::string lower(std::string s) {
    // std::tolower is defined only for values of unsigned char and EOF, so a negative char must be
    // converted first.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

struct FakePublisher::Impl {
    Transport transport;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;

    // Guards the members below it. Those above are set up by the constructor and not changed by
    // the handlers.
    mutable std::mutex mutex;
    std::deque<ScriptedAnswer> queued;
    ScriptedAnswer standing{200, "{}", "application/json", {}};
    int health_status = 200;
    std::string installer = installer_bytes(6 * 1024 * 1024);
    std::vector<RecordedRequest> recorded;

    void record(const httplib::Request& req) {
        RecordedRequest r{req.method, req.path, {}, req.body};
        // Lower-case names let a test find a header however the client spelled it. When a header
        // is repeated, the map keeps the last value.
        for (const auto& [name, value] : req.headers) r.headers[lower(name)] = value;
        std::lock_guard lock(mutex);
        recorded.push_back(std::move(r));
    }

    ScriptedAnswer next_version_answer() {
        std::lock_guard lock(mutex);
        // The standing answer is copied and stays in place. With two answers queued, three
        // requests get the first, the second and then the standing one.
        if (queued.empty()) return standing;
        auto answer = queued.front();
        queued.pop_front();
        return answer;
    }

    void routes() {
        // One handler serves all five methods, so a request with an unexpected method is still
        // answered and its method can be read from the log.
        auto version = [this](const httplib::Request& req, httplib::Response& res) {
            // Recorded before the delay, so a test can see the request while its answer is still
            // held back.
            record(req);
            auto answer = next_version_answer();
            // The lock was released inside next_version_answer(), so a slow answer does not hold
            // up other requests or the setters.
            if (answer.delay.count() > 0) std::this_thread::sleep_for(answer.delay);
            res.status = answer.status;
            res.set_content(answer.body, answer.content_type.c_str());
        };
        const std::string version_path = std::string(kApiPrefix) + "/system/version";
        server->Get(version_path, version);
        server->Post(version_path, version);
        server->Put(version_path, version);
        server->Patch(version_path, version);
        server->Delete(version_path, version);
        server->Get("/health", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            // Taken only after record() has returned, since that locks the same mutex.
            std::lock_guard lock(mutex);
            res.status = health_status;
            res.set_content("{\"status\": \"ok\"}", "application/json");
        });
        // The file name is recorded as part of the path but does not choose the content.
        server->Get(R"(/downloads/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            std::lock_guard lock(mutex);
            res.status = 200;
            res.set_content(installer, "application/octet-stream");
        });
    }
};

FakePublisher::FakePublisher(Transport transport) : impl_(std::make_unique<Impl>()) {
    impl_->transport = transport;
    if (transport == Transport::https_self_signed) {
        auto [cert, key] = self_signed();
        // OpenSSL's context takes its own references to both, so the local owners may free theirs
        // at the end of this block.
        impl_->server = std::make_unique<httplib::SSLServer>(cert.get(), key.get());
    } else {
        impl_->server = std::make_unique<httplib::Server>();
    }
    if (!impl_->server->is_valid()) throw std::runtime_error("fake publisher: server not valid");
    // One request per connection: a kept-alive connection would hold stop() for the
    // server's whole keep-alive time-out.
    impl_->server->set_keep_alive_max_count(1);
    impl_->routes();
    impl_->port = impl_->server->bind_to_any_port("127.0.0.1");
    if (impl_->port <= 0) throw std::runtime_error("fake publisher: no free port on 127.0.0.1");
    // The thread holds a plain pointer to the server, which stays valid because the destructor
    // joins the thread before impl_ is freed.
    impl_->thread = std::thread([s = impl_->server.get()] { s->listen_after_bind(); });
    while (!impl_->server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakePublisher::~FakePublisher() {
    impl_->server->stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

int FakePublisher::port() const { return impl_->port; }

std::string FakePublisher::origin() const {
    const char* scheme = impl_->transport == Transport::http ? "http" : "https";
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(impl_->port);
}
std::string FakePublisher::api_base() const { return origin() + kApiPrefix; }
std::string FakePublisher::health_url() const { return origin() + "/health"; }
std::string FakePublisher::installer_url(const std::string& file_name) const {
    return origin() + "/downloads/" + file_name;
}

void FakePublisher::queue_version_answer(ScriptedAnswer answer) {
    std::lock_guard lock(impl_->mutex);
    impl_->queued.push_back(std::move(answer));
}
// Replaces only the fallback; answers already queued are still used first.
void FakePublisher::set_standing_version_answer(ScriptedAnswer answer) {
    std::lock_guard lock(impl_->mutex);
    impl_->standing = std::move(answer);
}
void FakePublisher::set_health_status(int status) {
    std::lock_guard lock(impl_->mutex);
    impl_->health_status = status;
}
void FakePublisher::set_installer(std::string bytes) {
    std::lock_guard lock(impl_->mutex);
    impl_->installer = std::move(bytes);
}

std::vector<RecordedRequest> FakePublisher::requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->recorded;
}
std::vector<RecordedRequest> FakePublisher::requests_to(const std::string& path) const {
    std::vector<RecordedRequest> matching;
    // The loop runs over the copy that requests() returns, so moving entries out leaves the log
    // itself intact. Paths are compared whole, without the query.
    for (auto& r : requests()) {
        if (r.path == path) matching.push_back(std::move(r));
    }
    return matching;
}

std::string installer_bytes(std::size_t size) {
    // Sizes below 2 are raised to 2, so installer_bytes(0) is just "MZ".
    std::string bytes(size < 2 ? 2 : size, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    // The filler repeats every 251 bytes: index 250 holds 250, index 251 holds 0 and index 252
    // holds 1. As 251 is odd, the pattern does not line up with blocks of a power of two, so a
    // lost or swapped block shows.
    for (std::size_t i = 2; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i % 251);
    return bytes;
}

}  // namespace pellum::fakes
