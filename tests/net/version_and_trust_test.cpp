/*
 * Checks two decisions behind an update: how version texts turn into comparable number tuples, and
 * which download addresses may be trusted. Both work from tables, so a new form or address is
 * added as one more row. The version tests need no settings, while the address tests install a
 * list of allowed hosts before each run.
 */
#include <gtest/gtest.h>

#include "config/settings.h"
#include "net/trusted_update_url.h"
#include "net/version_tuple.h"
#include "test_settings.h"

namespace pellum::net {
namespace {

struct VersionCase {
    std::string text;
    VersionTuple expected;
};

TEST(VersionTuple, ReadsEveryFormTheServiceSends) {
    // Within a dotted piece the digits are joined and the rest is dropped: "2-rc1" gives 21 and
    // "12a3" gives 123. A first number from 2000 up loses 2000, so "2026.1" becomes 26, 1, 0 while
    // 1999 stays. Short versions are filled with zeros to three numbers, and a fourth is kept.
    const std::vector<VersionCase> cases = {
        {"v26.12.2", {26, 12, 2}},   {"V2026.1", {26, 1, 0}},      {"26..12", {26, 12, 0}},
        {"abc", {0, 0, 0}},          {"", {0, 0, 0}},              {"2000.1", {0, 1, 0}},
        {"1999.1", {1999, 1, 0}},    {"26.12.2-rc1", {26, 12, 21}}, {"12a3", {123, 0, 0}},
        {"26.12.2.1", {26, 12, 2, 1}}, {"  vV26.2-beta ", {26, 2, 0}}, {"2026.12.0", {26, 12, 0}},
        {"1.99999999999999999999999", {1, 9223372036854775807LL, 0}},  // saturates, never wraps
    };
    for (const auto& c : cases) EXPECT_EQ(parse_version_tuple(c.text), c.expected) << '"' << c.text << '"';
}

TEST(VersionTuple, OrdersLikeReleases) {
    // The two year styles compare as equals: 2026 becomes 26, so the last number decides, 2
    // against 3.
    EXPECT_LT(parse_version_tuple("26.12.2"), parse_version_tuple("2026.12.3"));
    EXPECT_EQ(parse_version_tuple("26.12.0"), parse_version_tuple("2026.12"));
    EXPECT_LT(parse_version_tuple("26.12.2"), parse_version_tuple("26.12.2.1"));  // longer is greater
    EXPECT_LT(parse_version_tuple("26.9.9"), parse_version_tuple("26.10.0"));     // numbers, not text
}

class TrustedUpdateUrl : public ::testing::Test {
protected:
    void SetUp() override {
        auto s = settings_.settings();
        // The empty entry is there on purpose. A check for hosts ending in "." plus the entry
        // would shrink to "ends in a dot" and accept "evil.", which the table expects to be
        // refused.
        s.ALLOWED_DRAVO_DOMAINS = {"publisher.example", "api.publisher.example", "cdn.publisher.example", ""};
        config::install_settings(s);
    }
    test::TestSettings settings_;
};

TEST_F(TrustedUpdateUrl, TrustsOnlyHttpsOnThePublishersHosts) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://publisher.example/Setup.exe", true},
        {"https://cdn.publisher.example/v/Setup.exe", true},
        {"HTTPS://FILES.CDN.PUBLISHER.EXAMPLE/Setup.exe", true},  // subdomain, capitals
        {"  https://api.publisher.example:8443/x  ", true},
        {"http://publisher.example/Setup.exe", false},             // plain HTTP
        {"https://evilpublisher.example/Setup.exe", false},        // look-alike without a dot
        {"https://publisher.example.evil.test/Setup.exe", false},
        {"https://publisher.example@evil.test/Setup.exe", false},  // user-info names a trusted host
        {"https://cdn.publisher.example:pw@evil.test/Setup.exe", false},
        {"https://evil.test/publisher.example", false},
        {"https://evil./x", false},  // an empty list entry trusts nothing
        {"ftp://publisher.example/Setup.exe", false},
        {"publisher.example/Setup.exe", false},
        {"", false},
        {"https://", false},
        {"not a url at all", false},
    };
    for (const auto& [url, trusted] : cases) EXPECT_EQ(is_trusted_update_url(url), trusted) << url;
}

}  // namespace
}  // namespace pellum::net
