#pragma once
// How an element is found. The protocol knows CSS, XPath, link text and tag name;
// chromedriver refuses "class name" and has no "id", so those become CSS here.

#include <string>

namespace pellum::webdriver {

struct By {
    std::string strategy;  // the protocol's "using": "css selector" or "xpath"
    std::string value;

    static By xpath(std::string expression);
    static By css(std::string selector);
    static By id(const std::string& id);           // [id="..."]: any id text is safe
    static By tag_name(const std::string& tag);
    static By class_name(const std::string& name);  // one class; throws std::invalid_argument on blanks

    // "xpath //div[...]", for messages.
    std::string describe() const;
};

// `text` as a CSS identifier, escaped so that any character stands for itself.
std::string css_identifier(const std::string& text);

}  // namespace pellum::webdriver
