#pragma once
// What happens when the program cannot start: a record in the start-up error
// report, an error box for the user, the trace on standard error.

#include <exception>
#include <filesystem>
#include <string>

namespace pellum::shell {

// "\n=== FATAL STARTUP ERROR ({time}) ===\n{trace}\n"
std::string fatal_startup_record(const std::string& time, const std::string& trace);

// Several lines naming the failure, its message, the failures nested in it, and
// the start-up step it arose in.
std::string startup_failure_trace(const std::exception_ptr& failure, const std::string& step);

// The failure's own message (empty for a failure that is not an exception).
std::string startup_failure_message(const std::exception_ptr& failure);

// Appends the record to APP_DATA_DIR/startup_error.log, shows the error box through
// the platform message box, writes the trace to standard error. Returns the exit
// code the caller ends the process with (1). Never throws. Without the window
// toolkit (it failed to start) there is no box to show: `show_box` false.
int handle_fatal_startup_error(const std::string& trace, const std::string& error_message, bool show_box = true);

}  // namespace pellum::shell
