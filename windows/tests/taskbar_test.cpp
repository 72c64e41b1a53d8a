#include "platform/taskbar.h"

#include <windows.h>
#include <objbase.h>
#include <shobjidl.h>

#include <gtest/gtest.h>

namespace pellum::platform {
namespace {

TEST(WindowsTaskbar, SetsTheProcessIdentity) {
    ASSERT_TRUE(set_taskbar_identity("dravo.enterprise.pellum.rpa.2026"));
    PWSTR id = nullptr;
    const HRESULT read = GetCurrentProcessExplicitAppUserModelID(&id);
    // Wine accepts the identity but keeps none to read back; Windows returns it.
    if (read == E_NOTIMPL) return;
    ASSERT_TRUE(SUCCEEDED(read)) << std::hex << read;
    EXPECT_EQ(std::wstring(id), L"dravo.enterprise.pellum.rpa.2026");
    CoTaskMemFree(id);
}

TEST(WindowsTaskbar, RefusesAnEmptyOrBrokenName) {
    EXPECT_FALSE(set_taskbar_identity(""));
    EXPECT_FALSE(set_taskbar_identity("bad\xff"));
}

}  // namespace
}  // namespace pellum::platform
