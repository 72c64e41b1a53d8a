#pragma once
// A package part's XML read as a stream of events (expat), so that a big sheet
// never stands in memory as a document. Names are given as written; match them
// with local_name() so that any namespace prefix reads the same.

#include <string>
#include <string_view>

#include "xlsx/package_parts.h"

namespace pellum::xlsx {

class XmlHandler {
public:
    virtual ~XmlHandler() = default;
    // `attributes`: name, value, name, value, ..., then a null pointer.
    virtual void start(const char* name, const char** attributes) = 0;
    virtual void end() = 0;
    // Character data, in as many pieces as the parser likes.
    virtual void text(std::string_view piece) = 0;
};

// The value of the first attribute with that local name, or none.
const char* attribute_value(const char** attributes, std::string_view name);

// Feeds the part through `handler` as it is unpacked; false when there is no
// such part. Throws ReadError naming the part when its XML is not well formed
// or declares entities; what the handler throws passes through.
bool stream_xml(const PackageParts& package, const std::string& part_name, XmlHandler& handler);

}  // namespace pellum::xlsx
