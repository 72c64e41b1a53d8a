/*
 * Turns each browser action into one HTTP command to the driver and unpacks the JSON value that
 * comes back. Session::start opens the session and stores its id and path prefix in a shared
 * SessionCore, through which later calls send their commands. Elements made here receive the same
 * core, so it can outlive the Session object. Destruction and move assignment both go through
 * quit(), which ends the session first and the driver process after it.
 */
#include "webdriver/session.h"

#include <stdexcept>

#include "webdriver/errors.h"
#include "webdriver/session_core.h"

namespace pellum::webdriver {
namespace {

// A list of string-keyed pairs becomes a JSON object: By{"xpath", "//div"} gives {"using":
// "xpath", "value": "//div"}.
nlohmann::json locator_body(const By& by) { return {{"using", by.strategy}, {"value", by.value}}; }

}  // namespace

Session Session::start(std::unique_ptr<DriverProcess> driver, const ChromeOptions& options) {
    if (!driver) throw std::invalid_argument("Session::start needs a driver");
    // Read before the driver is moved into the core below; afterwards `driver` is null.
    const std::string base = driver->base_url();
    auto core = std::make_shared<detail::SessionCore>(std::move(driver), base);
    // Chrome's start is bounded by the driver itself (about a minute).
    auto value = detail::send_command(core->channel, "POST", "/session", options.new_session_body().dump(),
                                      std::chrono::minutes(2));
    if (!value.is_object() || !value.contains("sessionId"))
        throw SessionNotCreatedError("session not created", "the driver's answer names no session");
    core->id = value.at("sessionId").get<std::string>();
    // Until this is set, session commands have no path to go to, which is why the request above
    // goes through send_command with a full path.
    core->prefix = "/session/" + core->id;
    return Session(std::move(core), value.value("capabilities", nlohmann::json::object()));
}

Session::Session(std::shared_ptr<detail::SessionCore> core, nlohmann::json capabilities)
    : core_(std::move(core)), capabilities_(std::move(capabilities)) {}

Session::Session(Session&&) noexcept = default;

Session& Session::operator=(Session&& other) noexcept {
    if (this != &other) {
        // The session held so far must be ended explicitly: dropping core_ alone would not do it
        // while an Element still shares that core. The moved-from object is left with a null
        // core_, so its own quit() does nothing.
        quit();
        core_ = std::move(other.core_);
        capabilities_ = std::move(other.capabilities_);
    }
    return *this;
}

Session::~Session() { quit(); }

const std::string& Session::id() const { return core_->id; }

void Session::get(std::string_view url) { core_->command("POST", "/url", {{"url", url}}); }

std::string Session::current_url() { return core_->command("GET", "/url").get<std::string>(); }

std::string Session::title() { return core_->command("GET", "/title").get<std::string>(); }

nlohmann::json Session::execute_cdp(std::string_view command, const nlohmann::json& params) {
    return core_->command("POST", "/goog/cdp/execute", {{"cmd", command}, {"params", params}});
}

void Session::back() { core_->command("POST", "/back"); }

void Session::refresh() { core_->command("POST", "/refresh"); }

Element Session::find(const By& by) {
    const auto value = core_->command("POST", "/element", locator_body(by));
    // at() throws a JSON exception when the reply lacks the element key, so no Element is made
    // without an id.
    return Element(core_, value.at(detail::kElementKey).get<std::string>());
}

std::vector<Element> Session::find_all(const By& by) {
    std::vector<Element> out;
    for (const auto& ref : core_->command("POST", "/elements", locator_body(by)))
        out.emplace_back(core_, ref.at(detail::kElementKey).get<std::string>());
    return out;
}

nlohmann::json Session::execute(std::string_view script, std::vector<ScriptArg> args) {
    nlohmann::json list = nlohmann::json::array();
    for (auto& a : args) list.push_back(std::move(a.value));
    return core_->command("POST", "/execute/sync", {{"script", script}, {"args", std::move(list)}});
}

bool Session::is_element(const nlohmann::json& value) const {
    // The order matters: operator[] on a const JSON object must not be used with a key that is
    // absent.
    return value.is_object() && value.contains(detail::kElementKey) && value[detail::kElementKey].is_string();
}

Element Session::element(const nlohmann::json& reference) const {
    if (!is_element(reference)) throw std::invalid_argument("the script returned no element");
    return Element(core_, reference[detail::kElementKey].get<std::string>());
}

std::vector<std::string> Session::window_handles() {
    return core_->command("GET", "/window/handles").get<std::vector<std::string>>();
}

std::string Session::current_window() { return core_->command("GET", "/window").get<std::string>(); }

void Session::switch_to_window(std::string_view handle) { core_->command("POST", "/window", {{"handle", handle}}); }

std::string Session::new_tab() {
    return core_->command("POST", "/window/new", {{"type", "tab"}}).at("handle").get<std::string>();
}

void Session::close_window() { core_->command("DELETE", "/window"); }

void Session::quit() {
    // exchange lets just one caller past, even when two threads quit together; a null core_
    // belongs to a moved-from session.
    if (!core_ || core_->quit.exchange(true)) return;
    try {
        // The limit of 30 seconds replaces the default of six minutes, so a hanging driver cannot
        // hold up a destructor that long.
        detail::send_command(core_->channel, "DELETE", core_->prefix, "", std::chrono::seconds(30));
    } catch (const std::exception&) {
        // The browser or the driver is gone already; ending the driver below is all that is left.
    }
    if (core_->driver) core_->driver->end();
}

}  // namespace pellum::webdriver
