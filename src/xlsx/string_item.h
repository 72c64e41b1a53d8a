#pragma once
// The text of a string in a sheet or in the shared string table.

#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace pellum::xlsx {

// Text of an <si> or <is> element: its <t>, or the <t> of every rich-text run
// <r> in order; phonetic runs (<rPh>) are reading aids, not text, and are skipped.
std::string string_item_text(pugi::xml_node item);

// Undoes the _xHHHH_ escapes that spreadsheets write for characters XML cannot
// carry ("_x000D_" is a carriage return, "_x005F_" a literal underscore).
std::string decode_escapes(std::string_view text);

}  // namespace pellum::xlsx
