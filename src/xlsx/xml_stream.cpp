/*
 * Runs the XML of one package part through expat and passes the events to an XmlHandler. The
 * package pushes unpacked pieces into the parser, whose C callbacks find the handler through a
 * Session on the stack of stream_xml. A callback that fails or meets an entity declaration records
 * that in the Session and stops the parser; the feeding code then turns the record into an
 * exception.
 */
#include "xlsx/xml_stream.h"

#include <expat.h>

#include <exception>
#include <memory>

#include "xlsx/ooxml_xml.h"
#include "xlsx/read_error.h"

namespace pellum::xlsx {

namespace {

struct Session {
    XML_Parser parser;
    XmlHandler& handler;
    std::exception_ptr failure;
    bool declares_entities = false;
};

// Exceptions must not cross expat's C frames: the first one stops the parser
// and is thrown again once XML_Parse has returned.
template <typename Call>
void guarded(void* data, Call call) {
    auto* session = static_cast<Session*>(data);
    // expat may still deliver an event or two after it is stopped; these must neither reach the
    // handler nor replace the first exception.
    if (session->failure) return;
    try {
        call(session->handler);
    } catch (...) {
        session->failure = std::current_exception();
        XML_StopParser(session->parser, XML_FALSE);
    }
}

void on_start(void* data, const XML_Char* name, const XML_Char** attributes) {
    guarded(data, [&](XmlHandler& h) { h.start(name, attributes); });
}

void on_end(void* data, const XML_Char*) {
    guarded(data, [](XmlHandler& h) { h.end(); });
}

void on_text(void* data, const XML_Char* text, int length) {
    guarded(data, [&](XmlHandler& h) { h.text(std::string_view(text, static_cast<std::size_t>(length))); });
}

}  // namespace

const char* attribute_value(const char** attributes, std::string_view name) {
    // Names and values alternate, so the step is two and only a null name ends the list.
    for (const char** a = attributes; a[0]; a += 2) {
        if (local_name(a[0]) == name) return a[1];
    }
    return nullptr;
}

bool stream_xml(const PackageParts& package, const std::string& part_name, XmlHandler& handler) {
    const auto damaged = [&](const std::string& why) {
        return ReadError("Workbook rusak: isi " + part_name + " tidak terbaca (" + why + ").");
    };
    std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate(nullptr), &XML_ParserFree);
    if (!parser) throw std::bad_alloc();
    Session session{parser.get(), handler, nullptr};
    XML_SetUserData(parser.get(), &session);
    XML_SetElementHandler(parser.get(), on_start, on_end);
    XML_SetCharacterDataHandler(parser.get(), on_text);
    // No workbook declares entities; one that does would only grow its text.
    XML_SetEntityDeclHandler(parser.get(), [](void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                               const XML_Char*, const XML_Char*, const XML_Char*) {
        auto* s = static_cast<Session*>(data);
        s->declares_entities = true;
        XML_StopParser(s->parser, XML_FALSE);
    });

    const auto feed = [&](const char* bytes, std::size_t size, bool last) {
        if (XML_Parse(parser.get(), bytes, static_cast<int>(size), last) != XML_STATUS_OK) {
            // A stopped parser reports the same failure whatever the cause, so the recorded causes
            // are looked at before expat's own error text.
            if (session.failure) std::rethrow_exception(session.failure);
            if (session.declares_entities) throw damaged("entitas tidak diizinkan");
            throw damaged(XML_ErrorString(XML_GetErrorCode(parser.get())));
        }
    };
    const bool found = package.stream(part_name, [&](std::string_view piece) { feed(piece.data(), piece.size(), false); });
    if (!found) return false;
    // Tells expat that the input is complete. A part that is empty or cut off in the middle of an
    // element is only found out here.
    feed(nullptr, 0, true);
    return true;
}

}  // namespace pellum::xlsx
