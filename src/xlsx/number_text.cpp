/*
 * Turns the stored number of a cell into the text it reads as. number_text parses and reprints a
 * number, while date_text splits a day serial into whole days and seconds and adds the days to an
 * epoch.
 */
#include "xlsx/number_text.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "xlsx/ascii_trim.h"

namespace pellum::xlsx {

namespace {

std::optional<double> parse_number(std::string_view s) {
    // from_chars takes no leading plus sign.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // "inf" and "nan" parse without an error, hence the isfinite test.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

std::string number_text(std::string_view stored) {
    const std::string_view s = ascii_trimmed(stored);
    const auto value = parse_number(s);
    if (!value) return std::string(s);
    if (*value == 0) return "0";  // also for -0
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, *value);
    return ec == std::errc() ? std::string(buffer, end) : std::string(s);
}

std::optional<std::string> date_text(double serial, bool date1904, NumberKind kind) {
    if (!std::isfinite(serial) || serial < 0 || serial >= 2958466) return std::nullopt;
    using namespace std::chrono;
    // Serial 60 is the 29th of February 1900 that never was; earlier serials sit one day later.
    sys_days base = date1904 ? sys_days(1904y / January / 1) : sys_days(1899y / December / 30);
    // So 59 gives 1900-02-28 from the shifted base, and 61 gives 1900-03-01 from the usual one.
    if (!date1904 && serial < 60) base += days(1);
    // Rounded to whole seconds before the split, so a serial just short of midnight moves to the
    // next day and never shows 60 seconds. 45292.75 gives day 45292 and 64800 seconds: "2024-01-01
    // 18:00:00".
    const long long total_seconds = std::llround(serial * 86400.0);
    const long long day_count = total_seconds / 86400;
    const long long second_of_day = total_seconds % 86400;
    const int hh = static_cast<int>(second_of_day / 3600);
    const int mm = static_cast<int>(second_of_day / 60 % 60);
    const int ss = static_cast<int>(second_of_day % 60);
    char buffer[32];
    if (kind == NumberKind::time && day_count == 0) {
        std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", hh, mm, ss);
        return std::string(buffer);
    }
    const year_month_day ymd{base + days(day_count)};
    const int year = static_cast<int>(ymd.year());
    // The 1904 epoch lies 1462 days later and rounding may add a day, so a serial under the limit
    // above can still pass the year 9999.
    if (year > 9999) return std::nullopt;
    const unsigned month = static_cast<unsigned>(ymd.month());
    const unsigned day = static_cast<unsigned>(ymd.day());
    if (second_of_day == 0) {
        std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", year, month, day);
    } else {
        std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u %02d:%02d:%02d", year, month, day, hh, mm, ss);
    }
    return std::string(buffer);
}

}  // namespace pellum::xlsx
