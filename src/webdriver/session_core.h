#pragma once
// What a session and its elements share: the driver, the connection to it and
// the session's id. Internal to the client.

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "webdriver/driver_process.h"
#include "webdriver/http_channel.h"

namespace pellum::webdriver::detail {

// The key under which the protocol passes an element in JSON.
inline constexpr const char* kElementKey = "element-6066-11e4-a52e-4f735466cecf";

struct SessionCore {
    SessionCore(std::unique_ptr<DriverProcess> owned_driver, std::string base_url)
        : driver(std::move(owned_driver)), channel(std::move(base_url)) {}

    std::unique_ptr<DriverProcess> driver;  // null when the driver is not ours
    HttpChannel channel;
    std::string id;
    std::string prefix;  // "/session/<id>"
    std::atomic<bool> quit{false};

    // Sends a command of this session ("/url", "/element/<id>/click", ...) and
    // returns the reply's "value"; a failure reply is thrown as its error type.
    nlohmann::json command(std::string_view method, std::string_view suffix,
                           const nlohmann::json& body = nullptr);
};

// Sends a command to the driver itself and returns the reply's "value".
nlohmann::json send_command(HttpChannel& channel, std::string_view method, std::string_view path,
                            const std::string& body, std::chrono::milliseconds limit = std::chrono::minutes(6));

// Percent-encodes what may not stand in a path segment.
std::string path_segment(std::string_view text);

}  // namespace pellum::webdriver::detail
