/*
 * Turns a start-up exception, with the ones nested in it, into a readable trace and reports that
 * trace in a log file, an error box and on standard error. The log is written first because the
 * box quotes its path. Each of the three has its own catch, so a failure in one does not keep the
 * next from being tried.
 */
#include "shell/fatal_startup.h"

#include <cxxabi.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <typeinfo>

#include "config/settings.h"
#include "platform/local_time.h"
#include "platform/message_box.h"
#include "platform/seam.h"
#include "shell/common/shell_constants.h"

namespace pellum::shell {
namespace {

std::string readable_type_name(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so it must be released with free. When it
    // fails, the mangled name is used instead.
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     &std::free);
    std::string readable = status == 0 && name ? std::string(name.get()) : std::string(type.name());
    // std::throw_with_nested wraps the thrown type; the trace names the type thrown.
    const std::string wrapper = "std::_Nested_exception<";
    // For "std::_Nested_exception<std::runtime_error>" the prefix takes 23 of 42 characters and
    // the closing bracket one more, which leaves the 18 of "std::runtime_error".
    if (readable.rfind(wrapper, 0) == 0 && readable.back() == '>')
        readable = readable.substr(wrapper.size(), readable.size() - wrapper.size() - 1);
    return readable;
}

// One line per failure, the outermost first, following std::nested_exception.
void describe(const std::exception_ptr& failure, std::string& lines) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        // typeid on a reference to a polymorphic type gives the type actually thrown, not
        // std::exception.
        lines += readable_type_name(typeid(e)) + ": " + e.what() + "\n";
        try {
            // Returns quietly when nothing is nested in e, which ends the recursion; otherwise the
            // inner failure lands in the catch below and is described in turn.
            std::rethrow_if_nested(e);
        } catch (...) {
            lines += "caused by: ";
            describe(std::current_exception(), lines);
        }
    } catch (...) {
        lines += "unknown failure (not a std::exception)\n";
    }
}

std::string local_time_text() {
    const std::time_t now = std::time(nullptr);
    const std::tm local = platform::local_time(now);
    char text[32];
    // The text takes 19 characters and a terminator, well within the buffer.
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// The report's path, or empty when it could not be written.
std::string append_report(const std::string& trace) {
    try {
        const std::filesystem::path folder = config::settings().APP_DATA_DIR;
        std::filesystem::create_directories(folder);
        const auto report = folder / "startup_error.log";
        std::ofstream file(report, std::ios::binary | std::ios::app);
        file << fatal_startup_record(local_time_text(), trace);
        // Closing flushes the buffered text, so a failed write, like a failed open, shows in the
        // stream state tested next.
        file.close();
        if (!file) return "";
        return report.string();
    } catch (...) {
        return "";
    }
}

}  // namespace

std::string fatal_startup_record(const std::string& time, const std::string& trace) {
    return "\n=== FATAL STARTUP ERROR (" + time + ") ===\n" + trace + "\n";
}

std::string startup_failure_trace(const std::exception_ptr& failure, const std::string& step) {
    std::string lines = "Start-up failed while " + step + ":\n";
    describe(failure, lines);
    // The last newline goes because fatal_startup_record adds its own after the trace.
    if (!lines.empty() && lines.back() == '\n') lines.pop_back();
    return lines;
}

std::string startup_failure_message(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "";
    }
}

int handle_fatal_startup_error(const std::string& trace, const std::string& error_message, bool show_box) {
    const auto report = append_report(trace);
    if (show_box) try {
        std::string message = std::string(APP_NAME) + " gagal dijalankan:\n" + error_message;
        if (!report.empty()) message += "\n\nDetail log: " + report;
        platform::use<platform::MessageBox>().show(platform::BoxKind::error, std::string(APP_NAME) + " - Startup Error",
                                                   message);
    } catch (...) {
    }
    try {
        std::cerr << trace << std::endl;
    } catch (...) {
    }
    return 1;
}

}  // namespace pellum::shell
