#pragma once
// A benchmark's failure ends it with a message and exit code 1 after unwinding, so
// that what it started (browser and driver, fakes, temporary folders) is ended and
// removed however it ends.

#include <cstdio>
#include <exception>

namespace pellum::bench {

template <class Body>
int guarded_main(const char* name, Body&& body) {
    try {
        return body();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", name, e.what());
    } catch (...) {
        std::fprintf(stderr, "%s: an unknown failure\n", name);
    }
    return 1;
}

}  // namespace pellum::bench
