#pragma once
// The outcome of one update check, as the shell keeps, shows and pushes it.

#include <string>

#include <nlohmann/json.hpp>

namespace pellum::net {

struct UpdateInfo {
    bool success = false;    // the service answered 200 and the answer could be read
    bool available = false;  // a newer version whose installer link is trusted
    std::string current_version;
    std::string latest_version;
    std::string min_required_version;
    bool mandatory = false;  // only together with `available`
    std::string download_url;  // trusted link, else empty
    std::string release_date;
    std::string release_notes;
    std::string message;
};

// The keys in the order the page and the dashboard state expect.
nlohmann::ordered_json to_json(const UpdateInfo& info);

}  // namespace pellum::net
