#pragma once
// The scripts the back end pushes into the page: a call of one of the page's
// callbacks with JSON arguments.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace pellum::shell {

using Json = nlohmann::ordered_json;

// "if (window.{callback}) window.{callback}({arguments});", each argument as JSON
// with every character outside ASCII written as a \u escape.
std::string push_script(const std::string& callback, const std::vector<Json>& arguments);

// JSON text with every character outside ASCII as a \u escape; maps keep their order.
std::string ascii_json(const Json& value);

}  // namespace pellum::shell
