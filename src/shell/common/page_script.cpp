/*
 * Builds the script text that calls a page callback, with arguments joined by commas.
 */
#include "shell/common/page_script.h"

namespace pellum::shell {

// Invalid UTF-8 is replaced instead of making dump throw.
std::string ascii_json(const Json& value) { return value.dump(-1, ' ', true, Json::error_handler_t::replace); }

std::string push_script(const std::string& callback, const std::vector<Json>& arguments) {
    std::string args;
    for (const auto& argument : arguments) {
        if (!args.empty()) args += ", ";
        args += ascii_json(argument);
    }
    return "if (window." + callback + ") window." + callback + "(" + args + ");";
}

}  // namespace pellum::shell
