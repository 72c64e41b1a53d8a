#pragma once
// A text as the content of an inline-string cell's <t> element. Internal to xlsx.

#include <cstddef>
#include <string>
#include <string_view>

namespace pellum::xlsx {

// The most characters a cell holds.
inline constexpr std::size_t kMaxCellCharacters = 32767;

// Characters of UTF-8 text, as the cell limit counts them.
std::size_t utf8_length(std::string_view text);

// True when a blank leads or trails: without xml:space="preserve" readers drop it.
bool needs_preserved_space(std::string_view text);

// Appends `text` escaped for XML. Control characters XML cannot hold (all but tab
// and line feed, carriage return included) go as "_xHHHH_", which readers turn
// back; a "_xHHHH_" already in the text is left as written.
void append_cell_text_xml(std::string& out, std::string_view text);

}  // namespace pellum::xlsx
