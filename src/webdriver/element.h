#pragma once
// An element of the page, as the driver knows it. Every operation is one command;
// an element that has left the page raises StaleElementError.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "webdriver/locator.h"

namespace pellum::webdriver {

namespace detail {
struct SessionCore;
}

class Element {
public:
    Element(std::shared_ptr<detail::SessionCore> session, std::string id);

    // The first descendant that matches, found at once; NoSuchElementError when none.
    Element find(const By& by) const;
    std::vector<Element> find_all(const By& by) const;

    void click() const;  // the native click: scrolled into view, refused when covered
    void clear() const;
    // Characters in order; key codes of keys.h press special keys and modifiers.
    void send_keys(std::string_view text) const;

    std::string text() const;  // the visible text, as rendered
    // The element's attribute as written in the page; none when absent.
    std::optional<std::string> attribute(std::string_view name) const;
    // A DOM property (the current "value" of an input, for instance); null when undefined.
    nlohmann::json property(std::string_view name) const;
    bool displayed() const;
    bool enabled() const;
    std::string tag_name() const;

    const std::string& id() const { return id_; }
    // The element as a script argument.
    nlohmann::json reference() const;
    bool operator==(const Element& other) const { return id_ == other.id_; }

private:
    nlohmann::json command(std::string_view method, std::string_view what, const nlohmann::json& body = nullptr) const;
    std::shared_ptr<detail::SessionCore> session_;
    std::string id_;
};

}  // namespace pellum::webdriver
