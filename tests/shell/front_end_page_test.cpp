#include <gtest/gtest.h>

#include "net/service_endpoints.h"
#include "shell/common/shell_constants.h"
#include "shell/front_end_page.h"
#include "test_settings.h"
#include "web_ui/front_end_document.h"

namespace pellum::test {
namespace {

using shell::fill_front_end_placeholders;

TEST(FrontEndPage, FillsEveryPlaceholder) {
    struct Case {
        std::string document, logo, version, domain, expected;
    };
    const std::vector<Case> cases{
        {"<img src=\"__DRAVO_LOGO_URI__\"><b>v__DRAVO_APP_VERSION__</b><i>__DRAVO_APP_VERSION__</i>"
         "'__DRAVO_APP_VERSION__'",
         "", "26.12.2", "dravo.id", "<img src=\"\"><b>v26.12.2</b><i>26.12.2</i>'26.12.2'"},
        {"__DRAVO_LOGO_URI__|__DRAVO_LOGO_URI__", "data:image/png;base64,AAAA", "1.0", "",
         "data:image/png;base64,AAAA|data:image/png;base64,AAAA"},
        {"__DRAVO_APP_VERSION____DRAVO_APP_VERSION__", "", "9", "", "99"},
        {"const H = '__DRAVO_SERVICE_DOMAIN__'; __DRAVO_SERVICE_DOMAIN__", "", "1", "publisher.example.test",
         "const H = 'publisher.example.test'; publisher.example.test"},
        {"nothing to fill", "x", "y", "z", "nothing to fill"},
        {"", "x", "y", "z", ""},
        {"__DRAVO_APP_VERSION_ is not one", "", "1", "z", "__DRAVO_APP_VERSION_ is not one"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        EXPECT_EQ(fill_front_end_placeholders(c.document, c.logo, c.version, c.domain), c.expected);
    }
}

// The domain is a setting from the environment: whatever it holds stays inside its
// quoted script text, and characters outside ASCII survive as escapes.
TEST(FrontEndPage, TheServiceDomainCannotLeaveItsScriptText) {
    const std::string document = "<script>const H = '__DRAVO_SERVICE_DOMAIN__';</script>";
    const std::vector<std::pair<std::string, std::string>> cases{
        {"x'; alert(1); '", "x\\u0027; alert(1); \\u0027"},
        {"x</script><script>alert(1)//", "x\\u003c/script>\\u003cscript>alert(1)//"},
        {"a\\b\"c\nd", "a\\\\b\\\"c\\nd"},
        {"dom\u00e4in.id", "dom\\u00e4in.id"},
    };
    for (const auto& [domain, inside] : cases) {
        SCOPED_TRACE(domain);
        EXPECT_EQ(fill_front_end_placeholders(document, "", "1", domain), "<script>const H = '" + inside + "';</script>");
    }
}

std::size_t occurrences(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    // Continues behind the whole match, so overlapping matches are not counted.
    for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

// The tests' program folder holds no logo: the page gets its fallback mark.
TEST(FrontEndPage, ShippedDocumentWithoutLogoShowsTheVersionEverywhere) {
    TestSettings settings;
    auto s = settings.settings();
    s.APP_VERSION = "7.7.7";
    config::install_settings(s);

    const std::string_view document = web_ui::front_end_document();
    const auto versions = occurrences(document, "__DRAVO_APP_VERSION__");
    const auto logos = occurrences(document, "__DRAVO_LOGO_URI__");
    const auto domains = occurrences(document, "__DRAVO_SERVICE_DOMAIN__");
    ASSERT_GE(versions, 2u);
    ASSERT_GE(logos, 1u);
    ASSERT_EQ(domains, 1u);

    const auto page = shell::front_end_page();
    EXPECT_EQ(page.find("__DRAVO_"), std::string::npos);
    EXPECT_EQ(occurrences(page, "7.7.7"), versions);
    EXPECT_NE(page.find("const PUBLISHER_HOST = '" + net::service_endpoints().SERVICE_DOMAIN + "';"), std::string::npos);
    EXPECT_EQ(page.size(), document.size() - versions * (21 - 5) - logos * 18 -
                               domains * (24 - net::service_endpoints().SERVICE_DOMAIN.size()));
}

}  // namespace
}  // namespace pellum::test
