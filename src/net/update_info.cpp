/*
 * Copies the ten fields of an UpdateInfo one to one into a JSON object, without checks of its own;
 * an empty text stays an empty string, not null.
 */
#include "net/update_info.h"

namespace pellum::net {

nlohmann::ordered_json to_json(const UpdateInfo& info) {
    // ordered_json keeps insertion order, so moving a line below moves its key in the output.
    nlohmann::ordered_json j;
    j["success"] = info.success;
    j["available"] = info.available;
    j["current_version"] = info.current_version;
    j["latest_version"] = info.latest_version;
    j["min_required_version"] = info.min_required_version;
    j["mandatory"] = info.mandatory;
    j["download_url"] = info.download_url;
    j["release_date"] = info.release_date;
    j["release_notes"] = info.release_notes;
    j["message"] = info.message;
    return j;
}

}  // namespace pellum::net
