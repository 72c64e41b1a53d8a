#pragma once
// XML of package parts, matched by local name so that any namespace prefix
// ("x:sheetData", "r:id") and the strict namespaces read the same.

#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace pellum::xlsx {

// Parses a part's XML; throws ReadError naming the part when it is not well formed.
// Whitespace-only text of an element is kept (a cell of blanks is a value).
void parse_part(pugi::xml_document& doc, const std::string& xml, std::string_view part_name);

std::string_view local_name(const char* qualified);

// The first child element with that local name, or an empty handle.
pugi::xml_node child(pugi::xml_node parent, std::string_view name);

// The attribute with that local name; `prefixed` asks for one that carries a
// namespace prefix ("r:id", not "id").
pugi::xml_attribute attribute(pugi::xml_node node, std::string_view name, bool prefixed = false);

}  // namespace pellum::xlsx
