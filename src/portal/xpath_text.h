#pragma once
// Text from a workbook or a page placed into an XPath as a string literal, so
// that quotes in it can never change what the expression selects.

#include <string>
#include <string_view>

namespace pellum::portal {

// 'text', "text", or concat('...', "'", '...') when it holds both kinds of quote.
std::string xpath_literal(std::string_view text);

// "//li[contains(., <text>)]"; an empty text matches no item (contains(., '')
// would match every one).
std::string xpath_li_containing(std::string_view text);

}  // namespace pellum::portal
