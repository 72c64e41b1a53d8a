#pragma once
// A stand-in for the tax portal on 127.0.0.1: its pages, built as an Angular
// application from the portal's own component library (app/, built into the
// build tree), a control endpoint to set what the pages show, and a log of what
// the pages saw.
//
// Every portal path serves the application's index page; its router shows the
// page. Each served page gets the current state as `window.PORTAL_STATE`.
// pages/ keeps the hand-written pages, read from disk on every request;
// pages/routes.json maps the paths they still serve.
//
// Endpoints besides the pages:
//   GET  /__fake/state          the state as JSON
//   POST /__fake/state          JSON merge patch onto the state
//   POST /__fake/event          a page reports what it saw: {"type": ..., ...}
//   GET  /__fake/events         every event so far, in arrival order
//   GET  /__fake/files/<name>   a download (state "files"), logged as "download"
//   GET  /static/<file>         shared script and style from pages/
// state "faults": {"<path>": {"status": 503, "delay_ms": 200}} answers or delays
// any request for that path. State "routes": {"<path>": "<page file>"} shows a
// page of pages/ for that path in place of the one routes.json names.

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace pellum::fakes {

// The major of the component library the pages are built on: the portal's own,
// and a later one whose markup differs (icons drawn as SVG, other wrappers).
enum class PortalBuild { primeng15, primeng17 };
inline constexpr std::array portal_builds{PortalBuild::primeng15, PortalBuild::primeng17};
std::string_view build_name(PortalBuild build);                     // "primeng15"
std::optional<PortalBuild> build_named(std::string_view name);

class FakePortal {
public:
    // Listens on a free port of 127.0.0.1 at once; `initial_state` is merged
    // over the defaults.
    explicit FakePortal(const nlohmann::json& initial_state = nlohmann::json::object(),
                        std::filesystem::path pages = default_pages_folder());
    // The same portal with its pages on `build`.
    explicit FakePortal(PortalBuild build, const nlohmann::json& initial_state = nlohmann::json::object());
    ~FakePortal();
    FakePortal(const FakePortal&) = delete;
    FakePortal& operator=(const FakePortal&) = delete;

    int port() const;
    std::string base_url() const;                 // "http://127.0.0.1:<port>"
    std::string url(std::string_view path) const;  // base_url() + path

    // JSON merge patch (RFC 7386): objects merge, null removes, the rest replaces.
    void set_state(const nlohmann::json& patch);
    nlohmann::json state() const;

    std::vector<nlohmann::json> events() const;
    std::vector<nlohmann::json> events(std::string_view type) const;
    // Waits in real time until `count` events of `type` have arrived.
    bool wait_for_events(std::string_view type, std::size_t count, std::chrono::milliseconds timeout) const;
    void clear_events();

    static std::filesystem::path default_pages_folder();
    static nlohmann::json default_state();

private:
    FakePortal(PortalBuild build, const nlohmann::json& initial_state, std::filesystem::path pages);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pellum::fakes
