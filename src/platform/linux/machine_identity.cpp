/*
 * Reads what identifies this machine from system files, sysfs and gethostname. The file-based
 * answers go through first_line, which trims the text, and hardware addresses then through
 * parse_mac. A source that is missing or holds nothing usable is passed over for the next one, and
 * nothing is returned when none is left.
 */
#include "platform/machine_identity.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <limits.h>
#include <vector>

namespace pellum::platform {
namespace {

std::string trimmed(std::string s) {
    // isxdigit and isspace are undefined for negative values, hence the unsigned char parameter.
    auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    s.erase(s.begin(), std::find_if_not(s.begin(), s.end(), space));
    // base() of the reverse iterator points just past the last character that is not a space, so
    // the erase removes trailing space alone.
    s.erase(std::find_if_not(s.rbegin(), s.rend(), space).base(), s.end());
    return s;
}

std::optional<std::string> first_line(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    if (!in || !std::getline(in, line)) return std::nullopt;
    return trimmed(line);
}

// "aa:bb:cc:dd:ee:ff" as one number; none for anything else or an all-zero address.
std::optional<std::uint64_t> parse_mac(const std::string& text) {
    // Six pairs of digits and five colons make 17 characters.
    if (text.size() != 17) return std::nullopt;
    std::string digits;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool separator_place = i % 3 == 2;
        // Colons belong at indexes 2, 5, 8, 11 and 14; this refuses both a colon elsewhere and
        // another character in those places.
        if (separator_place != (text[i] == ':')) return std::nullopt;
        if (separator_place) continue;
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
        digits += text[i];
    }
    // Twelve hex digits fill 48 bits, so the conversion cannot overflow; "00:00:00:00:01:02" gives
    // 258.
    const std::uint64_t value = std::stoull(digits, nullptr, 16);
    if (value == 0) return std::nullopt;
    return value;
}

class LinuxMachineIdentity final : public MachineIdentity {
public:
    std::optional<std::string> machine_guid() override {
        for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
            // A file that is blank after trimming counts as missing, and the second path is tried.
            if (auto id = first_line(file); id && !id->empty()) return id;
        }
        return std::nullopt;
    }

    // The adapter whose name sorts first, loopback aside: stable across calls.
    std::optional<std::uint64_t> hardware_address() override {
        std::error_code ec;
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net", ec)) {
            const std::string name = entry.path().filename().string();
            if (name != "lo") names.push_back(name);
        }
        // Directory order is unspecified; sorting makes the choice repeatable.
        std::sort(names.begin(), names.end());
        for (const auto& name : names) {
            if (auto line = first_line(std::filesystem::path("/sys/class/net") / name / "address")) {
                if (auto mac = parse_mac(*line)) return mac;
            }
        }
        return std::nullopt;
    }

    std::string host_name() override {
        char name[HOST_NAME_MAX + 1] = {};
        // One byte is held back from a zero-filled buffer, so the name ends in a zero even if it
        // was cut.
        if (::gethostname(name, sizeof name - 1) != 0) return {};
        return name;
    }

    std::string os_name() override { return "Linux"; }
};

}  // namespace

std::shared_ptr<MachineIdentity> MachineIdentity::system() { return std::make_shared<LinuxMachineIdentity>(); }

}  // namespace pellum::platform
