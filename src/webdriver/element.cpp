/*
 * Turns element operations into driver commands: command() puts the element's path in front and
 * passes the request to the session core, and the callers decode the JSON that comes back.
 * Elements found from this one share its session pointer, so the core lives as long as any of
 * them.
 */
#include "webdriver/element.h"

#include "webdriver/errors.h"
#include "webdriver/session_core.h"

namespace pellum::webdriver {
namespace {

nlohmann::json locator_body(const By& by) { return {{"using", by.strategy}, {"value", by.value}}; }

// A null or other non-string value becomes empty text instead of a type error.
std::string text_or_empty(const nlohmann::json& value) { return value.is_string() ? value.get<std::string>() : ""; }

}  // namespace

Element::Element(std::shared_ptr<detail::SessionCore> session, std::string id)
    : session_(std::move(session)), id_(std::move(id)) {}

nlohmann::json Element::command(std::string_view method, std::string_view what, const nlohmann::json& body) const {
    std::string suffix = "/element/";
    // Id "e1" with "/click" gives "/element/e1/click".
    suffix.append(id_).append(what);
    return session_->command(method, suffix, body);
}

Element Element::find(const By& by) const {
    const auto value = command("POST", "/element", locator_body(by));
    // at() throws when the reply lacks the element key, so no Element is made without an id.
    return Element(session_, value.at(detail::kElementKey).get<std::string>());
}

std::vector<Element> Element::find_all(const By& by) const {
    std::vector<Element> out;
    // An empty reply array gives an empty vector, where find() has no such result.
    for (const auto& ref : command("POST", "/elements", locator_body(by)))
        out.emplace_back(session_, ref.at(detail::kElementKey).get<std::string>());
    return out;
}

void Element::click() const { command("POST", "/click"); }

void Element::clear() const { command("POST", "/clear"); }

void Element::send_keys(std::string_view text) const { command("POST", "/value", {{"text", text}}); }

std::string Element::text() const { return text_or_empty(command("GET", "/text")); }

std::optional<std::string> Element::attribute(std::string_view name) const {
    const auto value = command("GET", "/attribute/" + detail::path_segment(name));
    if (value.is_null()) return std::nullopt;
    // Other JSON types are returned as their JSON text, so true becomes "true".
    return value.is_string() ? value.get<std::string>() : value.dump();
}

nlohmann::json Element::property(std::string_view name) const {
    return command("GET", "/property/" + detail::path_segment(name));
}

// Unlike the text getters, this throws when the reply is not a boolean.
bool Element::displayed() const { return command("GET", "/displayed").get<bool>(); }

bool Element::enabled() const { return command("GET", "/enabled").get<bool>(); }

std::string Element::tag_name() const { return text_or_empty(command("GET", "/name")); }

// Uses the same key that find() reads ids from.
nlohmann::json Element::reference() const { return {{detail::kElementKey, id_}}; }

}  // namespace pellum::webdriver
