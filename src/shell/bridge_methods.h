#pragma once
// The operations the page's script may call, by name, with their arguments as one
// JSON array. Nothing else of the bridge object is reachable from the page.

#include <stdexcept>
#include <string>
#include <vector>

#include "shell/pellum_desktop_api.h"

namespace pellum::shell {

// A call the page cannot make: an unknown name, or arguments of the wrong kind.
class BridgeCallError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The names the page may call, in the order of the bridge object.
const std::vector<std::string>& bridge_method_names();

// Runs the named operation with `args_array` (a JSON array) and returns its answer.
// BridgeCallError for a name the page may not call or unusable arguments; a failure
// of the operation itself passes through.
Json invoke_bridge_method(PellumDesktopAPI& api, const std::string& name, const Json& args_array);

}  // namespace pellum::shell
