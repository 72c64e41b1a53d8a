/*
 * Splits the flags at blanks, drops each word that opens remote debugging and joins the others
 * with single spaces in their old order.
 */
#include "shell/engine_switches.h"

#include <cctype>

namespace pellum::shell {
namespace {

// Chromium takes "--name" and "-name", and compares names as written.
bool opens_remote_debugging(std::string_view word) {
    while (!word.empty() && word.front() == '-') word.remove_prefix(1);
    std::string name(word.substr(0, word.find('=')));
    for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The prefix covers a family of switches: "--Remote-Debugging-Port=1" is cut and lower-cased
    // to "remote-debugging-port" and matches. The second name must match whole.
    return name.rfind("remote-debugging", 0) == 0 || name == "remote-allow-origins";
}

bool is_blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::string without_remote_debugging(std::string_view flags) {
    std::string kept;
    std::size_t at = 0;
    while (at < flags.size()) {
        while (at < flags.size() && is_blank(flags[at])) ++at;
        std::size_t end = at;
        while (end < flags.size() && !is_blank(flags[end])) ++end;
        const auto word = flags.substr(at, end - at);
        // Blanks at the end of the flags leave an empty last word, which must not add a space.
        if (!word.empty() && !opens_remote_debugging(word)) {
            if (!kept.empty()) kept += ' ';
            kept += word;
        }
        at = end;
    }
    return kept;
}

}  // namespace pellum::shell
