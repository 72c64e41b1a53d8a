/*
 * Serialises a JSON value recursively into one string, adding the spaces that the library's
 * compact dump() leaves out.
 */
#include "net/spaced_json.h"

namespace pellum::net {
namespace {

void write(const nlohmann::ordered_json& value, std::string& out) {
    if (value.is_object()) {
        out += '{';
        bool first = true;
        for (const auto& [key, item] : value.items()) {
            if (!first) out += ", ";
            first = false;
            // Dumping the key as a JSON string adds its quotes and escapes: a"b becomes "a\"b".
            out += nlohmann::ordered_json(key).dump();
            out += ": ";
            write(item, out);
        }
        out += '}';
    } else if (value.is_array()) {
        out += '[';
        bool first = true;
        for (const auto& item : value) {
            if (!first) out += ", ";
            first = false;
            write(item, out);
        }
        out += ']';
    } else {
        // Strings, numbers, booleans and null have no inner separators, so dump() suffices; it
        // throws on text that is not valid UTF-8.
        out += value.dump();
    }
}

}  // namespace

std::string spaced_json_text(const nlohmann::ordered_json& value) {
    std::string out;
    write(value, out);
    return out;
}

}  // namespace pellum::net
