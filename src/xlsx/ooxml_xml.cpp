/*
 * Wraps pugixml so that callers find elements and attributes by local name. Lookups return an
 * empty handle when nothing matches, and that handle can be passed on to further lookups, so a
 * chain of them needs no check at each step.
 */
#include "xlsx/ooxml_xml.h"

#include <cstring>

#include "xlsx/read_error.h"

namespace pellum::xlsx {

void parse_part(pugi::xml_document& doc, const std::string& xml, std::string_view part_name) {
    const pugi::xml_parse_result result =
        doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!result) {
        throw ReadError("Workbook rusak: isi " + std::string(part_name) + " tidak terbaca (" + result.description() +
                        ").");
    }
}

std::string_view local_name(const char* qualified) {
    // The result is a view into `qualified` and is valid only as long as that string.
    const char* colon = std::strrchr(qualified, ':');
    return colon ? std::string_view(colon + 1) : std::string_view(qualified);
}

pugi::xml_node child(pugi::xml_node parent, std::string_view name) {
    for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_element && local_name(n.name()) == name) return n;
    }
    return {};
}

pugi::xml_attribute attribute(pugi::xml_node node, std::string_view name, bool prefixed) {
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        // Without this an unprefixed "id" standing first would be taken for "r:id".
        if (prefixed && !std::strchr(a.name(), ':')) continue;
        if (local_name(a.name()) == name) return a;
    }
    return {};
}

}  // namespace pellum::xlsx
