/*
 * Checks which version recorded_browser_version() picks from the registry. A table lists the
 * records to write and the version expected; for each case a BrowserRecords clears the keys,
 * writes the records and clears again at the end of the loop body.
 */
#include "platform/browser_record.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace pellum::platform {
namespace {

struct Record {
    HKEY root;
    const wchar_t* key;
    const wchar_t* version;
};

// Writes browser version records into the test prefix's registry and removes
// every key it made, so each case starts from a registry without a browser.
class BrowserRecords {
public:
    BrowserRecords() { clear(); }
    ~BrowserRecords() { clear(); }
    void write(const Record& r) {
        const std::wstring value(r.version);
        // The size is in bytes and includes the terminator: 120.0.6099.71 has 13 characters, so
        // (13 + 1) * 2 = 28.
        ASSERT_EQ(RegSetKeyValueW(r.root, r.key, L"version", REG_SZ, value.c_str(),
                                  static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    }

private:
    // Results are ignored, since a missing key is the normal case. A record written under another
    // key must be added here, or it would leak into the next case.
    static void clear() {
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Google\\Chrome");
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"Software\\Google\\Chrome");
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Chromium");
    }
};

// Used under both roots, so the machine's record has the same path as the user's.
constexpr const wchar_t* kUserChrome = L"Software\\Google\\Chrome\\BLBeacon";
constexpr const wchar_t* kUserChromium = L"Software\\Chromium\\BLBeacon";

TEST(BrowserRecord, TheVersionComesFromTheRecordsInTheirOrder) {
    struct Case {
        const char* name;
        std::vector<Record> records;
        std::optional<std::string> expected;
    };
    // In the case with two records the machine's is written first, so the order of writing cannot
    // explain the result.
    const std::vector<Case> cases = {
        {"no browser recorded", {}, std::nullopt},
        {"the user's record", {{HKEY_CURRENT_USER, kUserChrome, L"120.0.6099.71"}}, "120.0.6099.71"},
        {"the machine's record", {{HKEY_LOCAL_MACHINE, kUserChrome, L"119.0.6045.200"}}, "119.0.6045.200"},
        {"the user's record before the machine's",
         {{HKEY_LOCAL_MACHINE, kUserChrome, L"119.0.6045.200"}, {HKEY_CURRENT_USER, kUserChrome, L"120.0.6099.71"}},
         "120.0.6099.71"},
        {"a Chromium build's record", {{HKEY_CURRENT_USER, kUserChromium, L"156.0.8078.159"}}, "156.0.8078.159"},
        {"an empty record counts as none", {{HKEY_CURRENT_USER, kUserChrome, L""}}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BrowserRecords records;
        for (const auto& r : c.records) records.write(r);
        EXPECT_EQ(recorded_browser_version(), c.expected);
    }
}

}  // namespace
}  // namespace pellum::platform
