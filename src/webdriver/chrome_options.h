#pragma once
// What a new Chrome session is asked for: the browser program, its switches and
// the user preferences of its fresh profile, in the order they were added.

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace pellum::webdriver {

struct ChromeOptions {
    std::filesystem::path binary;      // empty: the driver's own choice
    std::vector<std::string> args;     // command-line switches
    nlohmann::ordered_json prefs = nlohmann::ordered_json::object();

    void add_argument(std::string arg) { args.push_back(std::move(arg)); }
    template <class Value>
    void set_pref(const std::string& key, Value&& value) {
        prefs[key] = std::forward<Value>(value);
    }

    // The body of the new-session command.
    nlohmann::ordered_json new_session_body() const;
};

}  // namespace pellum::webdriver
