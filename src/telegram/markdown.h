#pragma once
// Telegram's legacy Markdown, which refuses a whole message whose _ * ` [ are not
// paired. Text that is not ours goes into a Markdown message escaped.

#include <string>
#include <string_view>

namespace pellum::telegram {

// `s` with a backslash before every _ * ` and [, so that Telegram shows them as they are.
std::string escape_markdown(std::string_view s);

}  // namespace pellum::telegram
