#pragma once

#include <filesystem>
#include <string>

namespace pellum::netrig {

// A certificate authority made with openssl for one test run, and a server
// certificate it signed for 127.0.0.1 and localhost.
class TestCa {
public:
    // Writes ca.pem, server.pem and server.key into `folder` (created when missing).
    TestCa(const std::filesystem::path& folder, const std::string& name);

    std::filesystem::path ca_pem() const { return folder_ / "ca.pem"; }
    std::filesystem::path server_pem() const { return folder_ / "server.pem"; }
    std::filesystem::path server_key() const { return folder_ / "server.key"; }

private:
    std::filesystem::path folder_;
};

}  // namespace pellum::netrig
