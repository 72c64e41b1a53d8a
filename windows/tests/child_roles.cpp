/*
 * Lets the test program act as its own child process. child_role recognises a command line with
 * --child and yields the words after it, play_child acts on the first of them and returns an exit
 * code, and test_program gives the path for starting another copy.
 */
#include "child_roles.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/desktop.h"
#include "platform/windows/wide_text.h"

namespace pellum::test {
namespace {

// Global because a handler registered with std::atexit takes no arguments.
std::filesystem::path marker_for_exit_handler;

void write_exit_marker() { std::ofstream(marker_for_exit_handler) << "exit handlers ran"; }

}  // namespace

std::optional<std::vector<std::wstring>> child_role() {
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv) return std::nullopt;
    std::optional<std::vector<std::wstring>> role;
    // Three arguments are the least accepted, so a returned role has at least one word and
    // play_child may read role[0]. The words are copied before LocalFree releases argv.
    if (argc >= 3 && std::wstring(argv[1]) == L"--child") role.emplace(argv + 2, argv + argc);
    LocalFree(argv);
    return role;
}

int play_child(const std::vector<std::wstring>& role) {
    const std::wstring& name = role[0];
    if (name == L"echo") {
        // One argument per line, as Windows split this child's command line.
        for (std::size_t i = 1; i < role.size(); ++i) std::printf("%s\n", platform::win::to_utf8(role[i]).c_str());
        return 0;
    }
    if (name == L"sleep") {
        Sleep(30000);
        return 0;
    }
    if (name == L"spawn-grandchild" && role.size() == 2) {
        std::wstring command = L"\"" + test_program().wstring() + L"\" --child sleep";
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION info{};
        if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                            &startup, &info))
            return 2;
        // The process id goes to the file named by the role. Closing the handles afterwards does
        // not end the grandchild.
        std::ofstream(std::filesystem::path(role[1])) << info.dwProcessId;
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
        Sleep(30000);
        return 0;
    }
    if (name == L"hard-exit" && role.size() == 2) {
        marker_for_exit_handler = role[1];
        std::atexit(write_exit_marker);
        platform::Desktop::system()->hard_exit(7);
        return 0;
    }
    // Reached for an unknown role or a wrong number of words.
    return 3;
}

std::filesystem::path test_program() {
    std::wstring buffer(32768, L'\0');
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    buffer.resize(n);
    return buffer;
}

}  // namespace pellum::test
