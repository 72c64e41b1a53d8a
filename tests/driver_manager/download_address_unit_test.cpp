/*
 * Runs a table of driver addresses, each with the index that named it, through
 * is_allowed_driver_address() and compares the verdicts.
 */
#include "driver_manager/download_address.h"

#include <gtest/gtest.h>

namespace pellum::driver_manager {
namespace {

// https is allowed whichever index names it, as long as the index is itself an address. Plain http
// needs both hosts, the index's and the download's, to be this machine. Other schemes are refused
// even for this machine.
TEST(DownloadAddress, HttpsAlwaysPlainHttpOnlyFromALocalIndexToThisMachine) {
    const std::string public_index = "https://index.example/latest.json";
    // Local because of its host; its scheme does not matter, as the case with an http index on
    // localhost shows.
    const std::string local_index = "https://127.0.0.1:4443/index.json";
    struct Case {
        const char* name;
        std::string url;
        std::string index;
        bool allowed;
    };
    // In the case with a user part the host is what follows the "@", storage.example, so it does
    // not count as this machine.
    const Case cases[] = {
        {"https from the public index", "https://storage.example/d.zip", public_index, true},
        {"https from a local index", "https://storage.example/d.zip", local_index, true},
        {"http from the public index", "http://storage.example/d.zip", public_index, false},
        {"http to this machine from the public index", "http://127.0.0.1/d.zip", public_index, false},
        {"http to this machine from a local index", "http://127.0.0.1:8080/d.zip", local_index, true},
        {"http to localhost from a local http index", "http://localhost/d.zip", "http://localhost/index.json", true},
        {"http elsewhere from a local index", "http://storage.example/d.zip", local_index, false},
        {"a user part that names this machine", "http://127.0.0.1@storage.example/d.zip", local_index, false},
        {"upper-case scheme", "HTTPS://storage.example/d.zip", public_index, true},
        {"no scheme", "storage.example/d.zip", public_index, false},
        {"another scheme", "file:///etc/passwd", local_index, false},
        {"ftp to this machine", "ftp://127.0.0.1/d.zip", local_index, false},
        {"a broken address", "https://[::1/d.zip", public_index, false},
        {"an index that is not an address", "https://storage.example/d.zip", "index.json", false},
    };
    for (const auto& c : cases) {
        // Names the failing row, since all rows share one expectation.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(is_allowed_driver_address(c.url, c.index), c.allowed);
    }
}

}  // namespace
}  // namespace pellum::driver_manager
