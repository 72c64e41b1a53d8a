#pragma once

#include <string>

namespace pellum::test {

// A self-signed certificate for 127.0.0.1 and its key, both PEM, made afresh.
struct TestCertificate {
    std::string certificate_pem;
    std::string key_pem;
};
TestCertificate make_localhost_certificate();

}  // namespace pellum::test
