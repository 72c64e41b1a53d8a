#pragma once
// The header's connectivity pill: its text and colour for one probe result.

#include <nlohmann/json.hpp>

#include "net/connectivity_probe.h"

namespace pellum::shell {

// {text, color}: green under 120 ms, yellow to 299 ms, orange from 300 ms on the
// direct path; green through a proxy; orange with only the internet; red otherwise.
nlohmann::ordered_json status_pill(const net::ConnectivityProbeResult& probe);

}  // namespace pellum::shell
