#pragma once
// What a recap reads out of one PDF: column name to text or number.

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace pellum::modules {

// An amount: whole when its text had no decimal comma, fractional when it had one.
using Angka = std::variant<std::int64_t, double>;

using RecapValue = std::variant<std::string, std::int64_t, double>;
using RecapRecord = std::map<std::string, RecapValue, std::less<>>;

inline RecapValue as_value(const Angka& a) {
    return std::visit([](auto v) { return RecapValue(v); }, a);
}

}  // namespace pellum::modules
