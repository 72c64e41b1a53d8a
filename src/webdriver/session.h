#pragma once
// One browser session of one driver: navigation, element search, scripts, quit.
// The session owns its driver process; quitting (or destroying) the session ends
// both. Commands may come from several threads; they run one at a time.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "webdriver/chrome_options.h"
#include "webdriver/driver_process.h"
#include "webdriver/element.h"
#include "webdriver/locator.h"

namespace pellum::webdriver {

// A script argument: an element, or any JSON value.
struct ScriptArg {
    ScriptArg(const Element& element) : value(element.reference()) {}
    template <class T>
        requires(!std::is_same_v<std::remove_cvref_t<T>, Element> && std::is_constructible_v<nlohmann::json, T>)
    ScriptArg(T&& v) : value(std::forward<T>(v)) {}
    nlohmann::json value;
};

class Session {
public:
    // Starts a browser through `driver` and takes the driver over.
    // Throws SessionNotCreatedError (and the like) when the browser cannot start.
    static Session start(std::unique_ptr<DriverProcess> driver, const ChromeOptions& options);

    Session(Session&&) noexcept;
    Session& operator=(Session&&) noexcept;
    ~Session();  // quits, quietly

    const std::string& id() const;
    // What the driver said it started (browserVersion, chrome.userDataDir, ...).
    const nlohmann::json& capabilities() const { return capabilities_; }

    void get(std::string_view url);  // waits for the page load
    std::string current_url();
    std::string title();
    void back();
    void refresh();

    // The first match of the whole page, found at once; NoSuchElementError when none.
    Element find(const By& by);
    std::vector<Element> find_all(const By& by);

    // Runs `script` as a function body; `arguments[i]` are the args. Elements in
    // the result come back as references: see element().
    nlohmann::json execute(std::string_view script, std::vector<ScriptArg> args = {});
    // Sends a DevTools command of the browser through the driver (chromedriver's
    // "goog/cdp/execute") and returns its result.
    nlohmann::json execute_cdp(std::string_view command, const nlohmann::json& params = nlohmann::json::object());

    // The element a script returned; std::invalid_argument when it is none.
    Element element(const nlohmann::json& reference) const;
    bool is_element(const nlohmann::json& value) const;

    // The handles of the session's open windows (tabs), and the current one.
    std::vector<std::string> window_handles();
    std::string current_window();
    // Makes the window with `handle` the one later commands act on.
    void switch_to_window(std::string_view handle);
    // Opens a new tab and returns its handle; the current window stays.
    std::string new_tab();
    // Closes the current window; closing the last ends the session.
    void close_window();
    // Ends the session and its driver; later commands raise InvalidSessionError.
    // Safe to call more than once.
    void quit();

private:
    explicit Session(std::shared_ptr<detail::SessionCore> core, nlohmann::json capabilities);
    std::shared_ptr<detail::SessionCore> core_;
    nlohmann::json capabilities_;
};

}  // namespace pellum::webdriver
