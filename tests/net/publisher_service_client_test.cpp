/*
 * Runs the update client against local servers that answer from a queue and record what they were
 * asked. A test first points the settings at such servers and queues an answer, then builds a
 * client, since the client already holds its addresses once it is constructed. The fixture tests
 * follow how a version answer becomes a decision about an update. The tests after them check which
 * of the two addresses is asked, how addresses are tidied, and which methods carry a payload.
 */
#include "net/publisher_service_client.h"

#include <gtest/gtest.h>

#include <map>

#include "fake_publisher.h"
#include "net/network_error_text.h"
#include "net/transport_error.h"
#include "service_test_support.h"

namespace pellum::net {
namespace {

using fakes::FakePublisher;
using fakes::ScriptedAnswer;

const std::string kTrustedLink = "https://download.publisher.example/Setup_Pellum_by_Dravo.exe";
// Also the message when a newer version exists but its link is refused, so it does not prove that
// the versions are equal.
const std::string kUpToDate = "Aplikasi Anda sudah menggunakan versi terbaru (v26.12.2).";
const std::string kDefaultNotes = "Pembaruan fitur terbaru dan peningkatan stabilitas robot portal Coretax.";

ScriptedAnswer json_answer(const nlohmann::json& body) { return {200, body.dump(), "application/json", {}}; }

class UpdateCheck : public ::testing::Test {
protected:
    // The answer has to be queued before the call, which uses it up. Each check builds a new
    // client, so several checks in one test do not share one.
    UpdateInfo check_with(const nlohmann::json& body) {
        service_.queue_version_answer(json_answer(body));
        return PublisherServiceClient().cek_update_detail();
    }
    // Declared before the settings because members are built in this order and the settings need
    // the server's address.
    FakePublisher service_;
    testing::ServiceSettings settings_{service_.api_base(), ""};
};

// The version is reported as sent, with its four-digit year, and still counts as newer than
// 26.12.2. Blanks around the link and the date are removed, and empty notes are replaced by the
// default text.
TEST_F(UpdateCheck, NewerTrustedVersionIsAvailable) {
    auto info = check_with({{"latest_version", "2026.12.3"},
                            {"download_url", "  " + kTrustedLink + " "},
                            {"release_date", " 2026-12-20 "},
                            {"release_notes", ""}});
    EXPECT_TRUE(info.success);
    EXPECT_TRUE(info.available);
    EXPECT_FALSE(info.mandatory);
    EXPECT_EQ(info.current_version, "26.12.2");
    EXPECT_EQ(info.latest_version, "2026.12.3");
    EXPECT_EQ(info.min_required_version, "");
    EXPECT_EQ(info.download_url, kTrustedLink);
    EXPECT_EQ(info.release_date, "2026-12-20");
    EXPECT_EQ(info.release_notes, kDefaultNotes);
    EXPECT_EQ(info.message, "Versi baru v2026.12.3 tersedia untuk diunduh.");

    auto requests = service_.requests_to("/api/pellum/system/version");
    // Asserted before the indexing below, which needs one recorded request.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].body, "");
    EXPECT_EQ(requests[0].headers["x-app-version"], "26.12.2");
    EXPECT_EQ(requests[0].headers["accept"], "application/json");
    EXPECT_EQ(requests[0].headers["content-type"], "application/json");
}

// The host begins with a familiar name but belongs to another domain, so comparing only the start
// or searching inside it would accept the link. The check itself succeeds and still reports the
// version, but the link and the mandatory flag are dropped.
TEST_F(UpdateCheck, NewerVersionOnAnUntrustedHostIsNoUpdate) {
    auto info = check_with({{"latest_version", "26.12.3"},
                            {"download_url", "https://publisher.example.evil.test/Setup.exe"},
                            {"mandatory", true}});
    EXPECT_TRUE(info.success);
    EXPECT_FALSE(info.available);
    EXPECT_FALSE(info.mandatory);
    EXPECT_EQ(info.download_url, "");
    EXPECT_EQ(info.latest_version, "26.12.3");
    EXPECT_EQ(info.message, kUpToDate);
}

TEST_F(UpdateCheck, MinimumAboveCurrentMakesOnlyANewerVersionMandatory) {
    // The minimum is above the running 26.12.2, but the latest version is no newer, so there is
    // nothing to install and nothing can be mandatory.
    auto not_newer = check_with({{"latest_version", "26.12.2"},
                                 {"min_required_version", "26.12.5"},
                                 {"download_url", kTrustedLink}});
    EXPECT_TRUE(not_newer.success);
    EXPECT_FALSE(not_newer.available);
    EXPECT_FALSE(not_newer.mandatory);
    EXPECT_EQ(not_newer.min_required_version, "26.12.5");

    // 26.12.4 is above 26.12.2, so the update becomes mandatory. The leading v does not disturb
    // the comparison and stays in the reported value, while the blanks go.
    auto newer = check_with({{"latest_version", "26.12.5"},
                             {"min_required_version", " v26.12.4 "},
                             {"download_url", kTrustedLink}});
    EXPECT_TRUE(newer.available);
    EXPECT_TRUE(newer.mandatory);
    EXPECT_EQ(newer.min_required_version, "v26.12.4");

    // A minimum equal to the running version is met, so the newer version stays optional.
    auto minimum_met = check_with({{"latest_version", "26.12.5"},
                                   {"min_required_version", "26.12.2"},
                                   {"download_url", kTrustedLink}});
    EXPECT_TRUE(minimum_met.available);
    EXPECT_FALSE(minimum_met.mandatory);
}

TEST_F(UpdateCheck, MandatoryIsAnyTextButAPlainNo) {
    // Blanks and case do not count, and the whole text has to be a no: "no way" and "maybe" make
    // the update mandatory, " Tidak\t" does not. Numbers follow the same idea: 0 and 0.0 are a no,
    // -2.5 is a yes. Null counts like an empty text.
    const std::vector<std::pair<nlohmann::json, bool>> cases = {
        {true, true},       {"true", true},     {"TRUE", true},      {" Yes ", true},  {"1", true},
        {1, true},          {-2.5, true},       {"ya", true},        {"Ya, wajib", true}, {"maybe", true},
        {"2", true},        {"no way", true},   {false, false},      {"false", false}, {" False ", false},
        {"0", false},       {"no", false},      {"NO", false},       {"tidak", false}, {" Tidak\t", false},
        {"", false},        {"   ", false},     {nullptr, false},    {0, false},       {0.0, false},
    };
    for (const auto& [flag, mandatory] : cases) {
        // The version and link stay good throughout, because without an available update the flag
        // would be false whatever was sent.
        auto info = check_with({{"latest_version", "26.12.3"}, {"download_url", kTrustedLink}, {"mandatory", flag}});
        EXPECT_TRUE(info.available) << flag.dump();
        EXPECT_EQ(info.mandatory, mandatory) << flag.dump();
    }
    auto absent = check_with({{"latest_version", "26.12.3"}, {"download_url", kTrustedLink}});
    EXPECT_FALSE(absent.mandatory);
}

// An empty body with status 200 is a successful check without news, unlike a body that cannot be
// read. The running version then stands in as the latest.
TEST_F(UpdateCheck, EmptyBodyKeepsEveryDefault) {
    service_.queue_version_answer({200, "", "application/json", {}});
    auto info = PublisherServiceClient().cek_update_detail();
    EXPECT_TRUE(info.success);
    EXPECT_FALSE(info.available);
    EXPECT_FALSE(info.mandatory);
    EXPECT_EQ(info.latest_version, "26.12.2");
    EXPECT_EQ(info.min_required_version, "");
    EXPECT_EQ(info.download_url, "");
    EXPECT_EQ(info.release_date, "");
    EXPECT_EQ(info.release_notes, kDefaultNotes);
    EXPECT_EQ(info.message, kUpToDate);
}

TEST_F(UpdateCheck, UnreadableAnswerIsAFailedCheck) {
    // The first body is no JSON at all. The other two are valid JSON but not an object, so
    // successful parsing alone is not enough.
    for (std::string body : {"<html>maintenance</html>", "[1, 2]", "\"26.12.3\""}) {
        service_.queue_version_answer({200, body, "application/json", {}});
        auto info = PublisherServiceClient().cek_update_detail();
        EXPECT_FALSE(info.success) << body;
        EXPECT_FALSE(info.available) << body;
        EXPECT_EQ(info.latest_version, "26.12.2") << body;
        // rfind from position 0 tests only the start of the text; the reason that follows differs
        // from body to body.
        EXPECT_EQ(info.message.rfind("Gagal memeriksa pembaruan ke Dravo Server: ", 0), 0u) << info.message;
    }
}

TEST_F(UpdateCheck, UpdateTripleFollowsTheDetail) {
    service_.queue_version_answer(json_answer({{"latest_version", "26.12.3"}, {"download_url", kTrustedLink}}));
    EXPECT_EQ(PublisherServiceClient().cek_update(), std::make_tuple(true, std::string("26.12.3"), kTrustedLink));
    // The version is newer but has no link, so it is no update, and the triple leaves the version
    // empty too.
    service_.queue_version_answer(json_answer({{"latest_version", "26.12.3"}}));
    EXPECT_EQ(PublisherServiceClient().cek_update(), std::make_tuple(false, std::string(), std::string()));
}

// An answer with an error status is still an answer: only a failed connection leads to the second
// address. The good answer queued there would make the update available if it were asked.
TEST(UpdateCheckAddresses, ServerErrorOnThePrimaryIsReturnedWithoutTheFallback) {
    FakePublisher primary, fallback;
    testing::ServiceSettings settings(primary.api_base(), fallback.api_base());
    primary.queue_version_answer({500, "{\"error\": \"down\"}", "application/json", {}});
    fallback.queue_version_answer(json_answer({{"latest_version", "26.12.3"}, {"download_url", kTrustedLink}}));

    auto info = PublisherServiceClient().cek_update_detail();
    EXPECT_FALSE(info.success);
    EXPECT_FALSE(info.available);
    EXPECT_EQ(info.message, "Server mengembalikan HTTP 500.");
    EXPECT_TRUE(fallback.requests().empty());
}

TEST(UpdateCheckAddresses, UnreachablePrimaryFallsBackToTheSecondAddress) {
    FakePublisher fallback;
    testing::ServiceSettings settings(testing::closed_base(), fallback.api_base());
    fallback.queue_version_answer(json_answer({{"latest_version", "26.12.3"}, {"download_url", kTrustedLink}}));

    auto info = PublisherServiceClient().cek_update_detail();
    EXPECT_TRUE(info.success);
    EXPECT_TRUE(info.available);
    EXPECT_EQ(fallback.requests_to("/api/pellum/system/version").size(), 1u);
}

// The direct call throws, while the update check catches the same failure and puts its text behind
// a prefix in the message. A caller of _call_api therefore has to handle the exception itself.
TEST(UpdateCheckAddresses, NoAddressReachableNamesThePrimarysFailure) {
    testing::ServiceSettings settings(testing::closed_base(), testing::closed_base());
    PublisherServiceClient client;
    try {
        client._call_api("/system/version");
        FAIL() << "no address answered, yet a response came back";
    } catch (const ConnectionError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Koneksi ke 127.0.0.1 diputus/diblokir", 0), 0u) << e.what();
    }
    auto info = client.cek_update_detail();
    EXPECT_FALSE(info.success);
    EXPECT_EQ(info.message.rfind("Gagal memeriksa pembaruan ke Dravo Server: Koneksi ke 127.0.0.1 diputus/diblokir", 0),
              0u)
        << info.message;
}

TEST(UpdateCheckAddresses, EnvironmentPointsTheClientAtTheService) {
    FakePublisher primary, fallback;
    testing::ServiceSettings endpoints("", "");
    test::TempFolder root;
    config::UserFolders folders;
    folders.home = root.path();
    folders.working = root.path();
    // The blanks and extra slashes around the addresses have to be gone by the time the client
    // holds them, as the comparisons below require.
    const std::map<std::string, std::string> env = {{"DRAVO_API_BASE_URL", " " + primary.api_base() + "/// "},
                                                    {"DRAVO_API_FALLBACK_URL", fallback.api_base() + "/"}};
    // Variables are read through this lookup, so the test need not change the environment of the
    // process. A name that is not in the map counts as unset.
    auto s = config::make_settings(
        [&env](const char* name) -> std::optional<std::string> {
            auto it = env.find(name);
            return it == env.end() ? std::nullopt : std::optional<std::string>(it->second);
        },
        folders);
    // The new settings replace the installed ones as a whole, so the test's list of allowed
    // domains has to be carried over first.
    s.ALLOWED_DRAVO_DOMAINS = config::settings().ALLOWED_DRAVO_DOMAINS;
    config::install_settings(s);
    // A status of its own, 503, lets the message show that the primary gave the answer and not the
    // fallback.
    primary.queue_version_answer({503, "", "text/plain", {}});

    PublisherServiceClient client;
    EXPECT_EQ(client.primary_api, primary.api_base());
    EXPECT_EQ(client.fallback_api, fallback.api_base());
    EXPECT_EQ(client.cek_update_detail().message, "Server mengembalikan HTTP 503.");
    EXPECT_EQ(primary.requests_to("/api/pellum/system/version").size(), 1u);
}

TEST(UpdateCheckAddresses, BaseAddressesAreCleaned) {
    testing::ServiceSettings settings("  http://127.0.0.1:9/api/pellum///  ", " http://127.0.0.1:8/api/pellum/ ");
    PublisherServiceClient client;
    EXPECT_EQ(client.primary_api, "http://127.0.0.1:9/api/pellum");
    EXPECT_EQ(client.fallback_api, "http://127.0.0.1:8/api/pellum");
}

TEST(UpdateCheckAddresses, EmptyPrimaryTakesTheBuiltInAddress) {
    testing::ServiceSettings settings("", "");
    auto e = service_endpoints();
    e.SERVICE_API_HOST = "api.publisher.example";
    install_service_endpoints(e);
    EXPECT_EQ(PublisherServiceClient().primary_api, "https://api.publisher.example/api/pellum");
}

struct BodyCase {
    std::string method;
    bool sends_payload;
};

// The payload is passed for each method, so an empty body shows that the client left it out.
// Methods in lower case have to arrive in upper case and follow the same rule.
TEST(CallApi, OnlyPostPutAndPatchSendThePayload) {
    FakePublisher service;
    testing::ServiceSettings settings(service.api_base(), "");
    const nlohmann::ordered_json payload = {{"machine", "kantor-1"}};
    const std::vector<BodyCase> cases = {
        {"GET", false}, {"DELETE", false}, {"post", true}, {"PUT", true}, {"patch", true}};
    for (const auto& c : cases) {
        auto response = PublisherServiceClient()._call_api("/system/version", c.method, payload);
        // Nothing was queued, so this is the server's standing answer to the version address.
        EXPECT_EQ(response.status_code, 200) << c.method;
        auto recorded = service.requests().back();
        std::string upper = c.method;
        // toupper is undefined for negative values, which a plain char can have, hence the cast
        // first.
        for (auto& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(recorded.method, upper);
        if (c.sends_payload) {
            // Compared as parsed values, so spacing in the sent text does not matter.
            EXPECT_EQ(nlohmann::json::parse(recorded.body), payload) << c.method;
        } else {
            EXPECT_EQ(recorded.body, "") << c.method;
        }
    }
}

}  // namespace
}  // namespace pellum::net
