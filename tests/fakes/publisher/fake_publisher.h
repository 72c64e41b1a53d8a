#pragma once
// A stand-in for the publisher's service on 127.0.0.1 with a free port:
// "{base}/system/version" with scripted answers, "/health" and installer downloads
// under "/downloads/". Plain HTTP, or HTTPS with a fresh self-signed certificate.

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace pellum::fakes {

struct ScriptedAnswer {
    int status = 200;
    std::string body;
    std::string content_type = "application/json";
    std::chrono::milliseconds delay{0};  // before the answer is sent
};

struct RecordedRequest {
    std::string method;
    std::string path;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
};

class FakePublisher {
public:
    enum class Transport { http, https_self_signed };

    explicit FakePublisher(Transport transport = Transport::http);
    ~FakePublisher();
    FakePublisher(const FakePublisher&) = delete;
    FakePublisher& operator=(const FakePublisher&) = delete;

    int port() const;
    std::string origin() const;    // "http://127.0.0.1:{port}" (https for the TLS variant)
    std::string api_base() const;  // origin + "/api/pellum"
    std::string health_url() const;
    std::string installer_url(const std::string& file_name) const;

    // Answers of the version endpoint, each used once in order; when none is left,
    // the standing answer (200 with "{}" until replaced).
    void queue_version_answer(ScriptedAnswer answer);
    void set_standing_version_answer(ScriptedAnswer answer);
    void set_health_status(int status);
    // Served for every name under /downloads/ with status 200.
    void set_installer(std::string bytes);

    std::vector<RecordedRequest> requests() const;
    std::vector<RecordedRequest> requests_to(const std::string& path) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// "MZ" followed by `size - 2` filler bytes: what the installer check accepts.
std::string installer_bytes(std::size_t size);

}  // namespace pellum::fakes
