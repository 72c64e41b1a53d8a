#pragma once
// The browser session a mission owns, and the explicit wait it makes on it.

#include "webdriver/element.h"
#include "webdriver/session.h"
#include "webdriver/wait.h"

namespace pellum::portal {

using BrowserSession = webdriver::Session;
using BrowserWait = webdriver::BrowserWait;
using webdriver::By;
using webdriver::Element;

// The script click: "arguments[0].click();" with the element as its argument.
// It reaches elements that a native click would find covered.
void klik_script(BrowserSession& driver, const Element& element);

}  // namespace pellum::portal
