#pragma once
// One workbook cell made safe to show: no control characters, no leading
// formula signs.

#include <optional>
#include <string>
#include <string_view>

namespace pellum::dialogs {

// Drops every control character (U+0000 to U+001F, U+007F), trims white space,
// and strips one leading run of "=", "+" and "@" (then trims once more).
// A leading "-" stays. An empty cell (none) gives "".
std::string bersihkan_sel_excel(std::string_view val);
inline std::string bersihkan_sel_excel(const std::string& val) { return bersihkan_sel_excel(std::string_view(val)); }
std::string bersihkan_sel_excel(const std::optional<std::string>& val);

}  // namespace pellum::dialogs
