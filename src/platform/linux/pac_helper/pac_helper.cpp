// pellum_pac: runs one auto-proxy script for one address, within limits of its own,
// so that a script that loops or grows cannot hold or exhaust the program.
//
//   pellum_pac <url> <host> < script
//
// Prints FindProxyForURL's answer and exits 0; otherwise prints one line on why and
// exits 1 (the script cannot be read or run) or 3 (it ran out of memory).

#include <pacparser.h>
#include <sys/resource.h>

#include <cstdarg>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <new>
#include <string>

namespace {

constexpr rlim_t kMemoryBytes = 256ull << 20;
constexpr rlim_t kCpuSeconds = 3;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitOutOfMemory = 3;

std::string errors;

int collect_error(const char* fmt, va_list args) {
    char line[512];
    std::vsnprintf(line, sizeof line, fmt, args);
    if (errors.size() < 2000) errors += line;
    return 0;
}

std::string one_line(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

int fail(const std::string& why) {
    std::cout << one_line(why) << std::flush;
    return errors.find("out of memory") != std::string::npos ? kExitOutOfMemory : kExitFailed;
}

void limit(int resource, rlim_t value) {
    const rlimit bound{value, value};
    setrlimit(resource, &bound);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return kExitUsage;
    limit(RLIMIT_AS, kMemoryBytes);
    limit(RLIMIT_CPU, kCpuSeconds);
    try {
        const std::string script{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
        pacparser_set_error_printer(collect_error);
        if (!pacparser_init()) return fail("skrip auto-proxy: mesin skrip gagal dimulai");
        if (!pacparser_parse_pac_string(script.c_str())) return fail("skrip auto-proxy tidak dapat dibaca: " + errors);
        const char* answer = pacparser_find_proxy(argv[1], argv[2]);
        if (!answer) return fail("skrip auto-proxy gagal dijalankan: " + errors);
        std::cout << answer << std::flush;
        return 0;
    } catch (const std::bad_alloc&) {
        std::cout << "skrip auto-proxy kehabisan memori" << std::flush;
        return kExitOutOfMemory;
    }
}
