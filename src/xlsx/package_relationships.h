#pragma once
// Relationships of a package part: which part a workbook's sheet, string table
// or style sheet lives in. Targets may be relative to the source part's folder
// or absolute from the package root.

#include <string>
#include <string_view>
#include <vector>

namespace pellum::xlsx {

class PackageParts;

struct Relationship {
    std::string id;
    std::string type;    // the type URI
    std::string target;  // the part name, resolved: "xl/worksheets/sheet1.xml"
};

// The relationships of `source_part` ("" for the package itself); none when the
// package has no relationship part for it. External targets are left out.
std::vector<Relationship> read_relationships(const PackageParts& package, std::string_view source_part);

// Resolves `target` against the folder of `source_part`, with "." and ".." steps.
std::string resolve_part_name(std::string_view source_part, std::string_view target);

// True when the type URI ends with "/" + kind ("officeDocument", "worksheet", ...),
// whichever namespace (transitional or strict) it is written in.
bool has_type(const Relationship& relationship, std::string_view kind);

}  // namespace pellum::xlsx
