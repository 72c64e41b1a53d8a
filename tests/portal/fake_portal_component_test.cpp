// The fake portal itself, so that pages added later stand on a working base.
#include "portal/fake_portal.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include "temp_folder.h"

namespace pellum::fakes {
namespace {

using nlohmann::json;

// Several unrelated paths must return the same application page, with the state placeholder
// replaced. The label carries a closing script tag to check how the state is embedded.
TEST(FakePortal, ServesTheApplicationForEveryPortalPathWithTheStateFilledIn) {
    FakePortal portal(json{{"profile", {{"label", "</script><b>x"}}}});
    httplib::Client client("127.0.0.1", portal.port());
    for (const char* path : {"/identityproviderportal/Account/Login", "/dashboard-portal/id-ID/home", "/any-portal/page"}) {
        SCOPED_TRACE(path);
        auto page = client.Get(path);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->status, 200);
        EXPECT_NE(page->body.find("<portal-root>"), std::string::npos);
        EXPECT_EQ(page->body.find("__PORTAL_STATE__"), std::string::npos);
        // A value can never end the page's script element.
        EXPECT_EQ(page->body.find("</script><b>x"), std::string::npos);
        // JSON allows a slash to be written as "\/", so the script reads back the same text while
        // the HTML parser sees no closing tag.
        EXPECT_NE(page->body.find("<\\/script><b>x"), std::string::npos);
    }
    auto script = client.Get("/main.js");
    ASSERT_TRUE(script);
    EXPECT_EQ(script->get_header_value("Content-Type"), "text/javascript; charset=utf-8");
    // Nothing outside the build's own files is served as a file.
    EXPECT_NE(client.Get("/..%2Fpackage.json")->body.find("<portal-root>"), std::string::npos);
}

// Checks that the build chosen in the constructor decides which main.js is served: its own
// framework version must appear and the other build's must not. Names and builds also have to
// convert both ways.
TEST(FakePortal, EachBuildServesItsOwnApplication) {
    struct Case {
        PortalBuild build;
        const char* name;
        const char* framework;  // the framework version its script names
        const char* other;
    };
    const Case cases[] = {{PortalBuild::primeng15, "primeng15", "\"15.2.10\"", "\"17.3.12\""},
                          {PortalBuild::primeng17, "primeng17", "\"17.3.12\"", "\"15.2.10\""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(build_name(c.build), c.name);
        EXPECT_EQ(build_named(c.name), c.build);
        FakePortal portal(c.build);
        httplib::Client client("127.0.0.1", portal.port());
        const auto script = client.Get("/main.js");
        ASSERT_TRUE(script);
        EXPECT_NE(script->body.find(c.framework), std::string::npos);
        EXPECT_EQ(script->body.find(c.other), std::string::npos);
        EXPECT_NE(client.Get("/e-invoice-portal/id-ID/output-tax")->body.find("<portal-root>"), std::string::npos);
    }
    // An unknown name gives an empty result instead of falling back to one of the builds.
    EXPECT_FALSE(build_named("primeng16"));
}

// Uses a temporary pages folder in place of the usual one. default_state.json supplies the
// starting state, and routes.json maps a request path to a page file.
TEST(FakePortal, AHandWrittenPageKeepsItsPathAndATestCanRouteAnother) {
    test::TempFolder pages;
    test::write_file(pages / "default_state.json", R"({"who": "harness"})");
    test::write_file(pages / "routes.json", R"({"/own/page": "own.html"})");
    test::write_file(pages / "own.html", "<title>Own</title><script>s = __PORTAL_STATE__;</script>");
    test::write_file(pages / "other.html", "<title>Other</title>");
    FakePortal portal(json::object(), pages.path());
    httplib::Client client("127.0.0.1", portal.port());
    // The placeholder is replaced by the state as compact JSON, here taken from default_state.json
    // because the constructor got an empty object.
    EXPECT_EQ(client.Get("/own/page")->body, R"(<title>Own</title><script>s = {"who":"harness"};</script>)");
    // Without a route the path falls through to the application page. The same path is requested
    // again below, once a route has been added to the state.
    EXPECT_NE(client.Get("/other/page")->body.find("<portal-root>"), std::string::npos);
    // Routes given in the state apply to the running server, so a test can add a page without
    // restarting it.
    portal.set_state({{"routes", {{"/other/page", "other.html"}}}});
    EXPECT_EQ(client.Get("/other/page")->body, "<title>Other</title>");
    EXPECT_EQ(client.Get("/static/other.html")->body, "<title>Other</title>");
    // Nothing outside the pages folder's own files is served as a file.
    EXPECT_EQ(client.Get("/static/..%2Froutes.json")->body.find("own.html"), std::string::npos);
    // Under /static/ an unknown file is a plain 404, not the application page that other unknown
    // paths get.
    EXPECT_EQ(client.Get("/static/no-such.js")->status, 404);
}

TEST(FakePortal, StateTakesMergePatchesFromTestsAndPages) {
    FakePortal portal;
    portal.set_state({{"popup", {{"header", "Hapus"}}}});
    httplib::Client client("127.0.0.1", portal.port());
    // In a JSON merge patch, objects are merged key by key and null removes a key. So popup gains
    // message beside the header set earlier, and links disappears.
    client.Post("/__fake/state", R"({"popup":{"message":"Hapus data?"},"links":null})", "application/json");
    const auto state = portal.state();
    EXPECT_EQ(state["popup"]["header"], "Hapus");
    EXPECT_EQ(state["popup"]["message"], "Hapus data?");
    EXPECT_EQ(state["popup"]["notice"]["message"], "Berhasil disimpan");  // defaults stay
    EXPECT_FALSE(state.contains("links"));
}

// Events come from two sources, those posted by a page and those the server adds when it hands out
// a file, and both land in one list in order of arrival.
TEST(FakePortal, RecordsEventsAndDownloadsInOrder) {
    FakePortal portal;
    httplib::Client client("127.0.0.1", portal.port());
    client.Post("/__fake/event", R"({"type":"click","id":"b"})", "application/json");
    // The %20 in the request is decoded, so the header and the recorded event both carry the name
    // with a real space.
    auto pdf = client.Get("/__fake/files/Bukti%20Potong.pdf");
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->get_header_value("Content-Disposition"), "attachment; filename=\"Bukti Potong.pdf\"");
    EXPECT_EQ(pdf->body.substr(0, 8), "%PDF-1.4");
    const auto events = portal.events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["type"], "click");
    EXPECT_EQ(events[1]["type"], "download");
    EXPECT_EQ(events[1]["name"], "Bukti Potong.pdf");
    EXPECT_TRUE(portal.wait_for_events("download", 1, std::chrono::milliseconds(10)));
    // Just one download was recorded, so waiting for a second has to run out after 10 ms and
    // return false.
    EXPECT_FALSE(portal.wait_for_events("download", 2, std::chrono::milliseconds(10)));
    portal.clear_events();
    EXPECT_TRUE(portal.events().empty());
}

// A fault is part of the state, keyed by path; here it makes the server answer 503 in place of the
// page.
TEST(FakePortal, FaultsAnswerOrDelayAPath) {
    FakePortal portal(json{{"faults", {{"/e-invoice-portal/id-ID/input-tax", {{"status", 503}}}}}});
    httplib::Client client("127.0.0.1", portal.port());
    EXPECT_EQ(client.Get("/e-invoice-portal/id-ID/input-tax")->status, 503);
    // Null removes that path's entry through the merge patch, after which the page is served
    // normally again.
    portal.set_state({{"faults", {{"/e-invoice-portal/id-ID/input-tax", nullptr}}}});
    EXPECT_EQ(client.Get("/e-invoice-portal/id-ID/input-tax")->status, 200);
}

}  // namespace
}  // namespace pellum::fakes
