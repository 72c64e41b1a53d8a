#pragma once
// The publisher's download host for the tests: HTTPS on 127.0.0.1 with a certificate
// from a test CA that the process trusts (SSL_CERT_FILE), serving installer bodies
// under /downloads/ and scripted redirects under /redirect/.

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "netrig/test_ca.h"
#include "netrig/web_server.h"
#include "temp_folder.h"

namespace pellum::test {

class InstallerHost {
public:
    enum class Delivery {
        sized,    // with Content-Length
        chunked,  // without Content-Length
        trickle,  // without Content-Length, 64 KiB every 20 ms
        crawl,    // without Content-Length, 2 bytes every 100 ms
    };

    // Made once per process, before the transport first runs.
    static InstallerHost& get();

    void serve(const std::string& name, std::string bytes, Delivery delivery = Delivery::sized);
    // "/redirect/{name}" answers 302 with this Location.
    void redirect(const std::string& name, const std::string& location);

    // "https://127.0.0.1:{port}{path}"; the tests trust only 127.0.0.1.
    std::string url(const std::string& path) const;
    // The same server by a name the tests do not trust.
    std::string untrusted_url(const std::string& path) const;
    // Plain http to the same port: never answered properly, never trusted.
    std::string plain_url(const std::string& path) const;

    std::vector<std::string> seen_paths() const;

private:
    InstallerHost();
    struct Body {
        std::string bytes;
        Delivery delivery;
    };

    TempFolder folder_;
    netrig::TestCa ca_;
    netrig::WebServer server_;
    mutable std::mutex mutex_;
    std::map<std::string, Body> bodies_;
    std::map<std::string, std::string> redirects_;
    std::vector<std::string> seen_;
};

}  // namespace pellum::test
