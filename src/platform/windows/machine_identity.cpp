/*
 * Reads facts that identify this computer: the registry's machine GUID, one network adapter's
 * address, the host name and the system's name. Each query goes to Windows afresh and nothing is
 * cached. A failed lookup gives nullopt, or an empty string for the host name, rather than an
 * exception of its own.
 */
#include "platform/machine_identity.h"

#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>

#include <algorithm>
#include <cwctype>
#include <vector>

#include "platform/windows/wide_text.h"

namespace pellum::platform {
namespace {

std::wstring trimmed(std::wstring s) {
    auto space = [](wchar_t c) { return std::iswspace(c) != 0; };
    s.erase(s.begin(), std::find_if_not(s.begin(), s.end(), space));
    // base() points just past the last non-space character. An all-space string is already empty
    // here, so this erases nothing.
    s.erase(std::find_if_not(s.rbegin(), s.rend(), space).base(), s.end());
    return s;
}

class WindowsMachineIdentity final : public MachineIdentity {
public:
    // The 64-bit registry view: a 32-bit build would otherwise read a redirected key.
    std::optional<std::string> machine_guid() override {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Cryptography", 0, KEY_READ | KEY_WOW64_64KEY,
                          &key) != ERROR_SUCCESS)
            return std::nullopt;
        wchar_t value[256] = {};
        // One wchar_t of the zeroed array is held back, 512 - 2 = 510 bytes, so the text stays
        // terminated.
        DWORD size = sizeof(value) - sizeof(wchar_t);
        const LONG rc = RegGetValueW(key, nullptr, L"MachineGuid", RRF_RT_REG_SZ, nullptr, value, &size);
        RegCloseKey(key);
        if (rc != ERROR_SUCCESS) return std::nullopt;
        const std::wstring guid = trimmed(value);
        if (guid.empty()) return std::nullopt;
        return win::to_utf8(guid);
    }

    // The adapter whose system name sorts first, loopback and tunnels aside: stable across calls.
    std::optional<std::uint64_t> hardware_address() override {
        ULONG size = 16 * 1024;
        std::vector<unsigned char> buffer;
        ULONG rc = ERROR_BUFFER_OVERFLOW;
        // On overflow the call writes the size it needs into `size`, and the next pass allocates
        // that much. Adapters can appear between calls, so a second overflow is possible; after
        // three the lookup gives up.
        for (int attempt = 0; attempt < 3 && rc == ERROR_BUFFER_OVERFLOW; ++attempt) {
            buffer.resize(size);
            rc = GetAdaptersAddresses(AF_UNSPEC, GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER,
                                      nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()), &size);
        }
        if (rc != NO_ERROR) return std::nullopt;
        std::optional<std::pair<std::string, std::uint64_t>> first;
        for (auto* a = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()); a; a = a->Next) {
            if (a->IfType == IF_TYPE_SOFTWARE_LOOPBACK || a->IfType == IF_TYPE_TUNNEL) continue;
            // Only six-byte addresses fit the packing below.
            if (a->PhysicalAddressLength != 6 || !a->AdapterName) continue;
            std::uint64_t value = 0;
            // The first byte ends up highest: 00:1A:2B:3C:4D:5E becomes 0x001A2B3C4D5E.
            for (ULONG i = 0; i < 6; ++i) value = (value << 8) | a->PhysicalAddress[i];
            if (value == 0) continue;
            // Windows may list adapters in another order next time, so the smallest name decides,
            // not the first entry. The name is copied into a string, and compared by its
            // characters rather than by pointer.
            if (!first || a->AdapterName < first->first) first.emplace(a->AdapterName, value);
        }
        if (!first) return std::nullopt;
        return first->second;
    }

    // The name the Windows sockets host-name query gives.
    std::string host_name() override {
        WSADATA data;
        // Winsock must be started before GetHostNameW works, and each successful start needs one
        // WSACleanup, which therefore runs whether or not the query succeeded.
        if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return {};
        wchar_t name[256] = {};
        const bool ok = GetHostNameW(name, 256) == 0;
        WSACleanup();
        return ok ? win::to_utf8(name) : std::string();
    }

    std::string os_name() override { return "Windows"; }
};

}  // namespace

std::shared_ptr<MachineIdentity> MachineIdentity::system() { return std::make_shared<WindowsMachineIdentity>(); }

}  // namespace pellum::platform
