#pragma once
// Reading a RecapRecord in assertions: a text field, a number field, with a clear failure.

#include <gtest/gtest.h>

#include <string>

#include "modules/recap_record.h"

namespace pellum::modules {

inline std::string text_of(const RecapRecord& r, const std::string& key) {
    const auto it = r.find(key);
    if (it == r.end()) {
        ADD_FAILURE() << "no key " << key;
        return "<missing>";
    }
    if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
    ADD_FAILURE() << key << " is a number, not a text";
    return "<number>";
}

// The value as a double, and whether it was a fractional (not a whole) number.
struct NumberField {
    double value;
    bool fractional;
    bool operator==(const NumberField&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const NumberField& n) {
    return os << n.value << (n.fractional ? " (fractional)" : " (whole)");
}

inline NumberField number_of(const RecapRecord& r, const std::string& key) {
    const auto it = r.find(key);
    if (it == r.end()) {
        ADD_FAILURE() << "no key " << key;
        return {-1, false};
    }
    if (const auto* i = std::get_if<std::int64_t>(&it->second)) return {static_cast<double>(*i), false};
    if (const auto* d = std::get_if<double>(&it->second)) return {*d, true};
    ADD_FAILURE() << key << " is a text, not a number";
    return {-1, false};
}

inline NumberField whole_number(double v) { return {v, false}; }
inline NumberField fractional_number(double v) { return {v, true}; }

}  // namespace pellum::modules
