#pragma once
// What identifies this computer. Each query answers afresh; nothing is cached.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace pellum::platform {

class MachineIdentity {
public:
    virtual ~MachineIdentity() = default;
    // The installation's identifier (Windows: the MachineGuid registry value;
    // Linux: /etc/machine-id), trimmed; none when unreadable or empty.
    virtual std::optional<std::string> machine_guid() = 0;
    // The 48-bit hardware address of one network adapter, the same one at every
    // call; none when there is none.
    virtual std::optional<std::uint64_t> hardware_address() = 0;
    // The computer's host name; empty when the system will not say.
    virtual std::string host_name() = 0;
    // "Windows" or "Linux".
    virtual std::string os_name() = 0;

    static std::shared_ptr<MachineIdentity> system();
};

}  // namespace pellum::platform
