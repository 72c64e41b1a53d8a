#pragma once
// Stand-ins for the platform's secret protection and machine identity.

#include <optional>
#include <string>

#include "platform/machine_identity.h"
#include "platform/secret_protector.h"

namespace pellum::test {

// Deterministic "protection" (the text reversed behind a marker), so that
// golden files stay the same from run to run.
class ReversingProtector final : public platform::SecretProtector {
public:
    std::optional<std::string> protect(std::string_view plain) override {
        return "rev:" + std::string(plain.rbegin(), plain.rend());
    }
    std::optional<std::string> unprotect(std::string_view blob) override {
        if (!blob.starts_with("rev:")) return std::nullopt;
        blob.remove_prefix(4);
        return std::string(blob.rbegin(), blob.rend());
    }
};

// Protection that is not available on this computer.
class UnavailableProtector final : public platform::SecretProtector {
public:
    std::optional<std::string> protect(std::string_view) override { return std::nullopt; }
    std::optional<std::string> unprotect(std::string_view) override { return std::nullopt; }
};

class FakeMachine final : public platform::MachineIdentity {
public:
    std::optional<std::string> guid = "4c4c4544-0042-3510-8052-b4c04f4e4b31";
    std::optional<std::uint64_t> mac = 0x0242ac110002;
    std::string host = "KANTOR-PC";
    std::string os = "Windows";

    std::optional<std::string> machine_guid() override { return guid; }
    std::optional<std::uint64_t> hardware_address() override { return mac; }
    std::string host_name() override { return host; }
    std::string os_name() override { return os; }
};

}  // namespace pellum::test
