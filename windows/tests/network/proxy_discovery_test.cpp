/*
 * Tests how the user's proxy settings are read and how a configured script is run for an address.
 * The static tests put a settings value in the registry through ScopedConnectionSettings and read
 * it back with user_config(). The script tests build a UserProxyConfig by hand and pass it to
 * proxy_for_url(), so they leave the registry alone; a local server hands out the script. The
 * settings object must live until after the read, since its destructor puts the old value back.
 */
#include "platform/proxy_discovery.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "network/local_http_server.h"

namespace pellum::platform {
namespace {

// Wine answers the per-user query from the binary DefaultConnectionSettings value
// (what the Internet options dialog writes), not from ProxyEnable/ProxyServer, so the
// tests write that value. Layout: version 0x46, a counter, the flags (1 direct,
// 2 proxy, 4 script, 8 auto-detect), then the proxy list, the bypass list and the
// script address, each as a 32-bit length and its bytes.
constexpr wchar_t kConnections[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\Connections";
constexpr wchar_t kValue[] = L"DefaultConnectionSettings";

class ScopedConnectionSettings {
public:
    // The first query, without a buffer, gives the size; the second fills a buffer of that size.
    // With no value present original_ stays empty, which tells the destructor to delete what the
    // test wrote.
    ScopedConnectionSettings() {
        RegCreateKeyExW(HKEY_CURRENT_USER, kConnections, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key_, nullptr);
        DWORD size = 0;
        if (RegQueryValueExW(key_, kValue, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS) {
            original_.emplace(size);
            RegQueryValueExW(key_, kValue, nullptr, nullptr, original_->data(), &size);
        }
    }
    ~ScopedConnectionSettings() {
        if (original_) RegSetValueExW(key_, kValue, 0, REG_BINARY, original_->data(), static_cast<DWORD>(original_->size()));
        else RegDeleteValueW(key_, kValue);
        RegCloseKey(key_);
    }

    void write(std::uint32_t flags, const std::string& proxy, const std::string& bypass, const std::string& script) {
        std::vector<BYTE> blob;
        // Low byte first: flags 3 (direct and proxy) becomes 03 00 00 00.
        auto put32 = [&](std::uint32_t v) {
            for (int i = 0; i < 4; ++i) blob.push_back(static_cast<BYTE>(v >> (8 * i)));
        };
        // The length counts bytes, without a terminator: "<local>;*.corp.example" is written as 22
        // and its 22 bytes, an empty text as just four zero bytes.
        auto put_text = [&](const std::string& s) {
            put32(static_cast<std::uint32_t>(s.size()));
            blob.insert(blob.end(), s.begin(), s.end());
        };
        put32(0x46);
        put32(1);
        put32(flags);
        put_text(proxy);
        put_text(bypass);
        put_text(script);
        blob.resize(blob.size() + 32, 0);
        RegSetValueExW(key_, kValue, 0, REG_BINARY, blob.data(), static_cast<DWORD>(blob.size()));
    }

private:
    HKEY key_ = nullptr;
    // Empty means the value was absent; a vector of size zero would mean it was present without
    // data.
    std::optional<std::vector<BYTE>> original_;
};

constexpr std::uint32_t kDirect = 1, kProxy = 2, kScript = 4, kAutoDetect = 8;

TEST(WindowsProxyDiscovery, ReadsTheUsersStaticProxyAndBypassList) {
    ScopedConnectionSettings settings;
    settings.write(kDirect | kProxy, "http=10.0.0.1:8080;https=10.0.0.1:8443", "<local>;*.corp.example", "");
    const auto config = ProxyDiscovery::system()->user_config();
    ASSERT_TRUE(config);
    EXPECT_FALSE(config->auto_detect);
    EXPECT_EQ(config->proxy, "http=10.0.0.1:8080;https=10.0.0.1:8443");
    EXPECT_EQ(config->bypass, "<local>;*.corp.example");
    EXPECT_EQ(config->auto_config_url, "");
}

TEST(WindowsProxyDiscovery, ReadsTheScriptAddressAndAutoDetection) {
    ScopedConnectionSettings settings;
    // 1 | 4 | 8 gives flags 13; the proxy bit is off and the list is empty, so the proxy must come
    // back empty.
    settings.write(kDirect | kScript | kAutoDetect, "", "", "http://wpad.corp.example/proxy.pac");
    const auto config = ProxyDiscovery::system()->user_config();
    ASSERT_TRUE(config);
    EXPECT_TRUE(config->auto_detect);
    EXPECT_EQ(config->auto_config_url, "http://wpad.corp.example/proxy.pac");
    EXPECT_EQ(config->proxy, "");
}

constexpr char kScriptText[] =
    "function FindProxyForURL(url, host) {\n"
    "  if (host == \"direct.example\") return \"DIRECT\";\n"
    "  return \"PROXY 10.0.0.1:3128\";\n"
    "}\n";

TEST(WindowsProxyDiscovery, RunsTheConfiguredScriptForTheAddress) {
    test::LocalHttpServer server([](const test::ReceivedRequest&) {
        return test::Reply{200, {{"Content-Type", "application/x-ns-proxy-autoconfig"}}, kScriptText};
    });
    UserProxyConfig config;
    config.auto_config_url = server.url("/proxy.pac");
    auto discovery = ProxyDiscovery::system();

    const auto proxied = discovery->proxy_for_url("https://api.dravo.id/system/version?x=1", config, "PellumByDravo");
    EXPECT_TRUE(proxied.answered) << proxied.error;
    EXPECT_EQ(proxied.proxy, "10.0.0.1:3128");

    const auto direct = discovery->proxy_for_url("https://direct.example/", config, "PellumByDravo");
    EXPECT_TRUE(direct.answered) << direct.error;
    EXPECT_EQ(direct.proxy, "");

    const auto requests = server.received();
    // Asks for at least one fetch, not an exact count, so a script fetched again or reused for the
    // second lookup passes.
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].target, "/proxy.pac");
    EXPECT_EQ(requests[0].headers.count("authorization"), 0u);
}

TEST(WindowsProxyDiscovery, AScriptThatCannotBeFetchedGivesNoAnswer) {
    UserProxyConfig config;
    config.auto_config_url = "http://127.0.0.1:" + std::to_string(test::refused_port()) + "/proxy.pac";
    const auto answer = ProxyDiscovery::system()->proxy_for_url("https://api.dravo.id/", config, "PellumByDravo");
    EXPECT_FALSE(answer.answered);
    EXPECT_NE(answer.error.find("WinHttpGetProxyForUrl gagal"), std::string::npos) << answer.error;
}

// An empty configuration gives no answer but still an error text, unlike DIRECT, where answered is
// true.
TEST(WindowsProxyDiscovery, NothingConfiguredAsksNothing) {
    const auto answer = ProxyDiscovery::system()->proxy_for_url("https://api.dravo.id/", {}, "PellumByDravo");
    EXPECT_FALSE(answer.answered);
    EXPECT_FALSE(answer.error.empty());
}

}  // namespace
}  // namespace pellum::platform
