/*
 * Checks the desktop service on Windows: opening paths that cannot be opened, and leaving the
 * process at once. The second test needs a real process to end, so it starts this program again in
 * the hard-exit role.
 */
#include "platform/desktop.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "child_roles.h"
#include "temp_folder.h"

namespace pellum::platform {
namespace {

TEST(WindowsDesktop, OpeningWhatIsMissingFails) {
    test::TempFolder tmp;
    EXPECT_FALSE(Desktop::system()->open_path((tmp / "absent.pdf").string()));
    EXPECT_FALSE(Desktop::system()->open_path(""));
    // The byte 0xFF cannot occur in UTF-8, so this path has no valid wide form.
    EXPECT_FALSE(Desktop::system()->open_path("bad\xff"));
}

TEST(WindowsDesktop, HardExitSkipsExitHandlersAndKeepsTheCode) {
    test::TempFolder tmp;
    const auto marker = tmp / "marker.txt";
    std::wstring command = L"\"" + test::test_program().wstring() + L"\" --child hard-exit \"" + marker.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                               &startup, &info));
    // A child still running after 20 seconds would report STILL_ACTIVE (259), which fails the
    // check for 7.
    WaitForSingleObject(info.hProcess, 20000);
    DWORD code = 0;
    GetExitCodeProcess(info.hProcess, &code);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    EXPECT_EQ(code, 7u);
    EXPECT_FALSE(std::filesystem::exists(marker));
}

}  // namespace
}  // namespace pellum::platform
