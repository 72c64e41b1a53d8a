/*
 * Makes a short-lived CA and a server certificate by running openssl three times: a self-signed
 * CA, a server key with its request, then the request signed by the CA. The order is fixed, as the
 * third run reads files of the first two.
 */
#include "netrig/test_ca.h"

#include <fstream>
#include <stdexcept>

#include "netrig/run_program.h"

namespace pellum::netrig {

TestCa::TestCa(const std::filesystem::path& folder, const std::string& name) : folder_(folder) {
    std::filesystem::create_directories(folder_);
    const auto f = [&](const char* file) { return (folder_ / file).string(); };
    const std::string log = f("openssl.log");
    {
        std::ofstream ext(f("server.ext"));
        ext << "subjectAltName=IP:127.0.0.1,DNS:localhost\n"
               "basicConstraints=CA:FALSE\n"
               "keyUsage=critical,digitalSignature,keyEncipherment\n"
               "extendedKeyUsage=serverAuth\n";
    }
    run_program({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                 "-keyout", f("ca.key"), "-out", f("ca.pem"), "-days", "2", "-subj", "/CN=" + name,
                 "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"},
                log);
    run_program({"openssl", "req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                 f("server.key"), "-out", f("server.csr"), "-subj", "/CN=127.0.0.1"},
                log);
    run_program({"openssl", "x509", "-req", "-in", f("server.csr"), "-CA", f("ca.pem"), "-CAkey", f("ca.key"),
                 "-CAcreateserial", "-out", f("server.pem"), "-days", "2", "-extfile", f("server.ext")},
                log);
    // In a new folder one check covers all three runs: without the earlier files, signing cannot
    // produce server.pem.
    if (!std::filesystem::exists(server_pem())) throw std::runtime_error("openssl made no certificate; see " + log);
}

}  // namespace pellum::netrig
