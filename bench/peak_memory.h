#pragma once
// Peak resident memory of this process, for timing programs: reset before the
// work to be measured, read after it. Linux only (VmHWM in /proc/self/status).

#include <malloc.h>

#include <fstream>
#include <string>

namespace pellum::bench {

// Starts a new peak at the current resident size, once freed heap went back to the system.
inline void reset_peak_memory() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The peak since the last reset, in MB (2^20 bytes); 0 when the system will not say.
inline double peak_memory_mb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kb = 0;
            status >> kb;
            return kb / 1024;
        }
        std::getline(status, key);
    }
    return 0;
}

}  // namespace pellum::bench
