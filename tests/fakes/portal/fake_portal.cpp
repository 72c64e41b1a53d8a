/*
 * Runs an HTTP server on its own thread that shows pages filled from a JSON state and keeps a log
 * of events. Tests change the state directly or through the control endpoint; the page, fault and
 * download handlers work on a copy from snapshot(), so a change shows from the next request on.
 * Downloads and reports from pages go through record(), which wakes wait_for_events(). One mutex
 * guards both state and log, and the constructor fills the state and sets the routes before the
 * thread starts.
 */
#include "portal/fake_portal.h"

#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "portal/app_files.h"
#include "portal/page_files.h"

namespace pellum::fakes {
namespace {

using nlohmann::json;

// A small but well-formed one-page PDF that names the file it was served as.
std::string pdf_bytes(const std::string& name) {
    const std::string text = "BT /F1 12 Tf 72 720 Td (" + name + ") Tj ET";
    // Position sets the object number: the first string becomes object 1. The references inside,
    // such as 3 0 R for the page, hold only in this order.
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + std::to_string(text.size()) + " >>\nstream\n" + text + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    std::string out = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Taken before the object is added, so it points at the object's first byte: 9 for object
        // 1, right after the nine-byte header line.
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const auto xref = out.size();
    out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (auto offset : offsets) {
        // A cross-reference entry must be exactly 20 bytes, here 10 digits, 5 digits, the letter,
        // spaces and newline; the 21st holds the terminating null. Object 1 gives 0000000009 00000
        // n.
        char line[21];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return out;
}

// Given whole, a script of a few megabytes is compressed on every request and
// takes seconds to arrive; handed over piecewise it goes as it is.
void serve_uncompressed(std::string content, const std::string& type, httplib::Response& res) {
    // The provider runs after this function and the handler have returned, so it shares ownership
    // of the bytes.
    auto body = std::make_shared<const std::string>(std::move(content));
    res.set_content_provider(body->size(), type,
                             [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                 sink.write(body->data() + offset, length);
                                 return true;
                             });
}

void sleep_ms(const json& spec) {
    if (spec.is_object() && spec.contains("delay_ms"))
        std::this_thread::sleep_for(std::chrono::milliseconds(spec.at("delay_ms").get<int>()));
}

}  // namespace

struct FakePortal::Impl {
    explicit Impl(std::filesystem::path pages, std::filesystem::path app_dist)
        : files(pages), app(std::move(app_dist)), state(json::parse(PageFiles::read(pages / "default_state.json"))) {}

    PageFiles files;
    AppFiles app;
    httplib::Server server;
    std::thread thread;
    int port = 0;

    mutable std::mutex mutex;
    mutable std::condition_variable arrived;
    json state;
    std::vector<json> events;

    // Returns a copy, so that callers can sleep or render without holding the mutex.
    json snapshot() const {
        std::lock_guard lock(mutex);
        return state;
    }

    // Numbers the event from 1 by its place in the log, replacing any seq the page sent; the
    // numbers start again after clear_events(). The lock is released before the notification so
    // that a woken waiter can take it at once.
    void record(json event) {
        {
            std::lock_guard lock(mutex);
            event["seq"] = events.size() + 1;
            events.push_back(std::move(event));
        }
        arrived.notify_all();
    }

    void routes() {
        // Enough threads that a browser's kept-alive connections never starve the tests.
        server.new_task_queue = [] { return new httplib::ThreadPool(32); };

        // Runs before every route, the control endpoints included. A fault with only delay_ms
        // waits and then lets the usual answer through; one with status 503 and delay_ms 200 waits
        // 200 ms and answers 503 with its body, or the word fault when it has none.
        server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
            const json faults = snapshot().value("faults", json::object());
            if (!faults.contains(req.path)) return httplib::Server::HandlerResponse::Unhandled;
            const json& fault = faults.at(req.path);
            sleep_ms(fault);
            if (!fault.contains("status")) return httplib::Server::HandlerResponse::Unhandled;
            res.status = fault.at("status").get<int>();
            res.set_content(fault.value("body", std::string("fault")), "text/plain");
            return httplib::Server::HandlerResponse::Handled;
        });

        server.Get("/__fake/state", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(snapshot().dump(), "application/json");
        });
        server.Post("/__fake/state", [this](const httplib::Request& req, httplib::Response& res) {
            const auto patch = json::parse(req.body, nullptr, false);
            if (patch.is_discarded()) {
                res.status = 400;
                return;
            }
            std::lock_guard lock(mutex);
            state.merge_patch(patch);
            res.set_content(state.dump(), "application/json");
        });
        server.Post("/__fake/event", [this](const httplib::Request& req, httplib::Response& res) {
            auto event = json::parse(req.body, nullptr, false);
            // Covers bad JSON too, as a discarded value is no object. record() needs an object to
            // set seq on.
            if (!event.is_object()) {
                res.status = 400;
                return;
            }
            record(std::move(event));
            res.status = 204;
        });
        server.Get("/__fake/events", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(mutex);
            res.set_content(json(events).dump(), "application/json");
        });
        server.Get(R"(/__fake/files/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
            serve_download(req.matches[1].str(), req.has_param("inline"), res);
        });
        server.Get(R"(/static/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
            const auto file = files.static_file(req.matches[1].str());
            if (!file) {
                res.status = 404;
                return;
            }
            res.set_content(PageFiles::read(*file), PageFiles::content_type(*file));
        });
        // Matches every GET path, so it must be registered last: httplib takes the first route
        // that fits. A build file wins over a page, and a path with neither gets the application's
        // index.
        server.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            if (const auto asset = app.asset(req.path)) {
                serve_uncompressed(PageFiles::read(*asset), PageFiles::content_type(*asset), res);
                return;
            }
            const auto page = page_for(req.path).value_or(app.index());
            // The page carries the state of this moment, so a cached copy would show old data.
            res.set_header("Cache-Control", "no-store");
            res.set_content(PageFiles::render(page, snapshot()), "text/html; charset=utf-8");
        });
    }

    // A test's own page for a path (state "routes", same form as routes.json) wins over
    // routes.json; a path neither names is the application's.
    std::optional<std::filesystem::path> page_for(const std::string& path) const {
        const json routes = snapshot().value("routes", json::object());
        if (routes.contains(path)) return files.static_file(routes.at(path).get<std::string>());
        return files.page_for(path);
    }

    // A name missing from the state's files still gets a 200 with generated content. A status
    // other than 200 ends the answer early, with no body and no download event.
    void serve_download(const std::string& name, bool show_inline, httplib::Response& res) {
        const json spec = snapshot().value("files", json::object()).value(name, json::object());
        sleep_ms(spec);
        if (spec.contains("status") && spec.at("status").get<int>() != 200) {
            res.status = spec.at("status").get<int>();
            return;
        }
        // Needs at least one character before the ending and matches lower case only: a.pdf
        // passes, .pdf and a.PDF do not.
        const bool pdf = name.size() > 4 && name.substr(name.size() - 4) == ".pdf";
        const std::string body = spec.contains("content") ? spec.at("content").get<std::string>()
                                 : pdf                    ? pdf_bytes(name)
                                                          : std::string("file " + name);
        const std::string type =
            spec.value("type", pdf ? std::string("application/pdf") : std::string("application/octet-stream"));
        if (!show_inline) res.set_header("Content-Disposition", "attachment; filename=\"" + name + "\"");
        res.set_content(body, type);
        // Logged while the handler runs, before the response goes out, so the event can arrive
        // ahead of the bytes.
        record({{"type", "download"}, {"name", name}, {"bytes", body.size()}});
    }
};

std::string_view build_name(PortalBuild build) {
    return build == PortalBuild::primeng17 ? "primeng17" : "primeng15";
}

std::optional<PortalBuild> build_named(std::string_view name) {
    for (const auto build : portal_builds)
        if (build_name(build) == name) return build;
    return std::nullopt;
}

FakePortal::FakePortal(const json& initial_state, std::filesystem::path pages)
    : FakePortal(PortalBuild::primeng15, initial_state, std::move(pages)) {}

FakePortal::FakePortal(PortalBuild build, const json& initial_state)
    : FakePortal(build, initial_state, default_pages_folder()) {}

FakePortal::FakePortal(PortalBuild build, const json& initial_state, std::filesystem::path pages)
    : impl_(std::make_unique<Impl>(std::move(pages), build == PortalBuild::primeng17 ? PELLUM_FAKE_PORTAL_APP_V17
                                                                                     : PELLUM_FAKE_PORTAL_APP)) {
    impl_->state.merge_patch(initial_state);
    impl_->routes();
    // Idle browser connections close soon, so that stopping never waits long for them.
    impl_->server.set_keep_alive_timeout(1);
    // Binding here rather than in the thread makes the port known when the constructor returns,
    // and a failure throws before there is a thread to join.
    impl_->port = impl_->server.bind_to_any_port("127.0.0.1");
    if (impl_->port <= 0) throw std::runtime_error("fake portal: no free port on 127.0.0.1");
    impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
}

FakePortal::~FakePortal() {
    // stop() makes listen_after_bind() return, which ends the thread. The join must come before
    // impl_ goes, as the thread uses its server.
    impl_->server.stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

int FakePortal::port() const { return impl_->port; }

std::string FakePortal::base_url() const { return "http://127.0.0.1:" + std::to_string(impl_->port); }

std::string FakePortal::url(std::string_view path) const { return base_url() + std::string(path); }

void FakePortal::set_state(const json& patch) {
    std::lock_guard lock(impl_->mutex);
    impl_->state.merge_patch(patch);
}

json FakePortal::state() const { return impl_->snapshot(); }

std::vector<json> FakePortal::events() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->events;
}

std::vector<json> FakePortal::events(std::string_view type) const {
    std::lock_guard lock(impl_->mutex);
    std::vector<json> out;
    for (const auto& e : impl_->events)
        if (e.value("type", std::string()) == type) out.push_back(e);
    return out;
}

// Counts the whole log, so events from before the call count too and may end the wait at once;
// call clear_events() first to wait for new ones. Returns false when the time runs out with fewer
// than count.
bool FakePortal::wait_for_events(std::string_view type, std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(impl_->mutex);
    return impl_->arrived.wait_for(lock, timeout, [&] {
        std::size_t n = 0;
        for (const auto& e : impl_->events)
            if (e.value("type", std::string()) == type) ++n;
        return n >= count;
    });
}

void FakePortal::clear_events() {
    std::lock_guard lock(impl_->mutex);
    impl_->events.clear();
}

std::filesystem::path FakePortal::default_pages_folder() { return PELLUM_FAKE_PORTAL_PAGES; }

// Reads the default folder's file again on each call, whatever pages folder or patches a portal
// was given.
json FakePortal::default_state() {
    return json::parse(PageFiles::read(default_pages_folder() / "default_state.json"));
}

}  // namespace pellum::fakes
