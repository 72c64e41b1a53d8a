/*
 * Finds the parts that another part refers to. The source part's name gives the name of its
 * relationship part, whose entries are read in document order with their targets resolved to full
 * part names; has_type then tells callers what an entry is for. A missing relationship part gives
 * an empty list, while one that is not well-formed XML throws from parse_part.
 */
#include "xlsx/package_relationships.h"

#include <pugixml.hpp>

#include "xlsx/ooxml_xml.h"
#include "xlsx/package_parts.h"

namespace pellum::xlsx {

namespace {

std::string relationships_part_of(std::string_view source_part) {
    const std::size_t slash = source_part.rfind('/');
    const std::string_view folder = slash == std::string_view::npos ? "" : source_part.substr(0, slash + 1);
    const std::string_view file = slash == std::string_view::npos ? source_part : source_part.substr(slash + 1);
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels", and the package itself gives
    // "_rels/.rels".
    return std::string(folder) + "_rels/" + std::string(file) + ".rels";
}

}  // namespace

std::string resolve_part_name(std::string_view source_part, std::string_view target) {
    std::vector<std::string> steps;
    // A leading slash starts from the package root; otherwise the source's folder comes first, so
    // "worksheets/sheet1.xml" from "xl/workbook.xml" gives "xl/worksheets/sheet1.xml".
    if (!target.empty() && target.front() != '/') {
        const std::size_t slash = source_part.rfind('/');
        std::string_view folder = slash == std::string_view::npos ? "" : source_part.substr(0, slash);
        while (!folder.empty()) {
            const std::size_t next = folder.find('/');
            steps.emplace_back(folder.substr(0, next));
            folder = next == std::string_view::npos ? "" : folder.substr(next + 1);
        }
    }
    std::string_view rest = target;
    while (!rest.empty()) {
        const std::size_t next = rest.find_first_of("/\\");
        const std::string_view step = rest.substr(0, next);
        rest = next == std::string_view::npos ? "" : rest.substr(next + 1);
        if (step.empty() || step == ".") continue;
        if (step == "..") {
            // A ".." with no step left to remove is dropped, so the name stays below the package
            // root.
            if (!steps.empty()) steps.pop_back();
            continue;
        }
        steps.emplace_back(step);
    }
    std::string name;
    for (const auto& step : steps) {
        if (!name.empty()) name += '/';
        name += step;
    }
    return name;
}

std::vector<Relationship> read_relationships(const PackageParts& package, std::string_view source_part) {
    const std::string part = relationships_part_of(source_part);
    const auto xml = package.read(part);
    if (!xml) return {};
    pugi::xml_document doc;
    parse_part(doc, *xml, part);
    std::vector<Relationship> out;
    for (pugi::xml_node rel = child(child(doc, "Relationships"), "Relationship"); rel; rel = rel.next_sibling()) {
        if (rel.type() != pugi::node_element || local_name(rel.name()) != "Relationship") continue;
        if (std::string_view(attribute(rel, "TargetMode").value()) == "External") continue;
        out.push_back({attribute(rel, "Id").value(), attribute(rel, "Type").value(),
                       resolve_part_name(source_part, attribute(rel, "Target").value())});
    }
    return out;
}

bool has_type(const Relationship& relationship, std::string_view kind) {
    const std::string_view type = relationship.type;
    // The size test comes first so that the index of the character before `kind` cannot wrap below
    // zero. The slash keeps "sheet" from matching a type that ends in "/worksheet".
    return type.size() > kind.size() && type.substr(type.size() - kind.size()) == kind &&
           type[type.size() - kind.size() - 1] == '/';
}

}  // namespace pellum::xlsx
