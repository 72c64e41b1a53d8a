/*
 * Checks the machine's identifiers as the platform code reports them. The first test swaps the
 * real MachineGuid in the registry for its own values, which normally takes an elevated process,
 * and ScopedMachineGuid puts the old one back. The second uses the real machine and checks
 * stability and ranges.
 */
#include "platform/machine_identity.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>

namespace pellum::platform {
namespace {

constexpr wchar_t kKey[] = L"SOFTWARE\\Microsoft\\Cryptography";

// Puts a MachineGuid value in place for one test and the machine's own back after it.
class ScopedMachineGuid {
public:
    ScopedMachineGuid() {
        // Opens the key, or creates it if absent, in the 64-bit registry view, so a 32-bit build
        // reaches the same value.
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_READ | KEY_WRITE | KEY_WOW64_64KEY, nullptr,
                        &key_, nullptr);
        wchar_t value[256] = {};
        DWORD size = sizeof(value);
        if (RegGetValueW(key_, nullptr, L"MachineGuid", RRF_RT_REG_SZ, nullptr, value, &size) == ERROR_SUCCESS)
            original_ = value;
    }
    ~ScopedMachineGuid() {
        // Without an original value the test's own is deleted, leaving the key as it was found.
        if (original_) write(*original_);
        else RegDeleteValueW(key_, L"MachineGuid");
        RegCloseKey(key_);
    }
    void write(const std::wstring& value) {
        // The size is in bytes and includes the terminator: 36 characters give 37 * 2 = 74.
        RegSetValueExW(key_, L"MachineGuid", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    }
    void remove() { RegDeleteValueW(key_, L"MachineGuid"); }

private:
    HKEY key_ = nullptr;
    std::optional<std::wstring> original_;
};

TEST(WindowsMachineIdentity, ReadsTheMachineGuidTrimmed) {
    ScopedMachineGuid guid;
    auto identity = MachineIdentity::system();
    guid.write(L"  6f1c2f4e-8a3b-4d2e-9c1a-0b7e5d4c3a21 \t");
    EXPECT_EQ(identity->machine_guid(), "6f1c2f4e-8a3b-4d2e-9c1a-0b7e5d4c3a21");
    guid.write(L"   ");
    EXPECT_EQ(identity->machine_guid(), std::nullopt);
    guid.remove();
    EXPECT_EQ(identity->machine_guid(), std::nullopt);
}

TEST(WindowsMachineIdentity, AnswersTheSameAtEveryCall) {
    auto identity = MachineIdentity::system();
    EXPECT_EQ(identity->hardware_address(), identity->hardware_address());
    // A machine may have no address to report; one that is present must fit in 48 bits.
    if (const auto mac = identity->hardware_address()) {
        EXPECT_NE(*mac, 0u);
        EXPECT_LT(*mac, std::uint64_t(1) << 48);
    }
    EXPECT_FALSE(identity->host_name().empty());
    EXPECT_EQ(identity->host_name(), identity->host_name());
    EXPECT_EQ(identity->os_name(), "Windows");
}

}  // namespace
}  // namespace pellum::platform
