// The update check as the shell keeps it, the download page link and the refusals
// of the installer download.
#include <gtest/gtest.h>

#include "shell/common/shell_constants.h"
#include "update_fixture.h"

namespace pellum::shell::testing {
namespace {

// The whole text is matched, so both versions are part of it: 26.12.9 is what the test's publisher
// offers and 26.12.2 is the fixture's kRunning. A change of either needs a change here.
const std::string kNewVersionLine =
    "[UPDATE] Versi baru v26.12.9 tersedia di Dravo Server (Versi terpasang: v26.12.2). Klik tombol Update di atas "
    "untuk memperbarui aplikasi.";
const std::string kUpToDateLine = "[UPDATE] Aplikasi Anda sudah menggunakan versi terbaru (v26.12.2).";

using UpdateCheck = UpdateTest;

// Two automatic checks and then a manual one see the same new version. The log line is held back
// only for the repeated automatic check, while the page gets the push after each of the three.
TEST_F(UpdateCheck, AnAutomaticCheckLogsTheSameNewVersionOnceButPushesItEveryTime) {
    const std::string link = host_.url("/downloads/Setup.exe");
    // Answers are queued one per request, so the three checks below need three of them.
    for (int i = 0; i < 3; ++i) answer_version("26.12.9", link);

    const Json first = api_->check_for_update(false);
    EXPECT_EQ(first["success"], true);
    EXPECT_EQ(first["available"], true);
    EXPECT_EQ(first["download_url"], link);
    // Comparing dumps covers every field at once, including "success", which the up-to-date and
    // failed checks leave out of the record.
    EXPECT_EQ(api_->update_info.get().dump(), first.dump()) << "the stored record is the whole result";
    EXPECT_EQ(page_log_lines_with(kNewVersionLine).size(), 1u);

    api_->check_for_update(false);
    EXPECT_EQ(page_log_lines_with(kNewVersionLine).size(), 1u) << "the same version is not logged again";
    api_->check_for_update(true);
    EXPECT_EQ(page_log_lines_with(kNewVersionLine).size(), 2u) << "a manual check logs it again";

    // Pushes are counted over the whole test, and each must carry the same payload as the first
    // result.
    const auto pushes = pushed("onUpdateAvailable");
    ASSERT_EQ(pushes.size(), 3u);
    for (const auto& p : pushes) EXPECT_EQ(p.dump(), first.dump());
}

// What silences the log is the version, not the fact that some update was already reported.
// 26.12.10 also shows that the parts are compared as numbers: as text it would sort before the
// running 26.12.2 and be no update.
TEST_F(UpdateCheck, ANewerVersionAfterAnEarlierOneIsLoggedAgain) {
    answer_version("26.12.9", host_.url("/downloads/a.exe"));
    answer_version("26.12.10", host_.url("/downloads/b.exe"));
    api_->check_for_update(false);
    api_->check_for_update(false);
    // The space after the version ends it, so that a longer number with the same beginning would
    // not be counted.
    EXPECT_EQ(page_log_lines_with("[UPDATE] Versi baru v26.12.9 ").size(), 1u);
    EXPECT_EQ(page_log_lines_with("[UPDATE] Versi baru v26.12.10 ").size(), 1u);
    EXPECT_EQ(api_->update_info.get()["latest_version"], "26.12.10");
}

TEST_F(UpdateCheck, UpToDateKeepsARecordWithoutSuccessOrMessageAndLogsOnlyWhenAsked) {
    // A standing answer serves both checks below, so nothing has to be queued per call.
    publisher_.set_standing_version_answer(
        {200, version_answer("26.12.2", host_.url("/downloads/a.exe")), "application/json", {}});

    // An automatic check that finds nothing new succeeds silently; only the manual one below tells
    // the user.
    const Json automatic = api_->check_for_update(false);
    EXPECT_EQ(automatic["success"], true);
    EXPECT_TRUE(page_log_lines_with("[UPDATE]").empty());

    api_->check_for_update(true);
    EXPECT_EQ(page_log_lines_with(kUpToDateLine).size(), 1u);
    EXPECT_TRUE(pushed("onUpdateAvailable").empty());

    const Json stored = api_->update_info.get();
    std::vector<std::string> keys;
    for (const auto& [key, value] : stored.items()) keys.push_back(key);
    // The vectors are compared in order, so this fixes the exact set of keys and their sequence.
    // "success" and "message" belong to the returned answer and must not reach the record.
    EXPECT_EQ(keys, (std::vector<std::string>{"available", "current_version", "latest_version",
                                              "min_required_version", "mandatory", "download_url", "release_date",
                                              "release_notes"}));
    EXPECT_EQ(stored["available"], false);
    EXPECT_EQ(stored["current_version"], "26.12.2");
    EXPECT_EQ(stored["latest_version"], "26.12.2");
    EXPECT_EQ(stored["release_date"], "2026-12-20");
    EXPECT_EQ(stored["mandatory"], false);
}

// The failure goes back to the caller in "message" alone: no log line and no push, although the
// check was manual.
TEST_F(UpdateCheck, AManualCheckOfAnUnreachableServiceReportsTheFailureAndLogsNothing) {
    auto s = config::settings();
    s.DRAVO_API_BASE_URL = "http://127.0.0.1:" + std::to_string(test::closed_local_port()) + "/api/pellum";
    config::install_settings(s);
    // An older find is stored first, so that the checks at the end prove it was replaced and not
    // just never set.
    store_update("26.12.9", host_.url("/downloads/old.exe"));

    const Json result = api_->check_for_update(true);
    EXPECT_EQ(result["success"], false);
    EXPECT_FALSE(result["message"].get<std::string>().empty());
    EXPECT_TRUE(page_log_lines_with("[UPDATE]").empty());
    EXPECT_TRUE(pushed("onUpdateAvailable").empty());

    // After the failure the record is back to no update: the running version as the latest and an
    // empty link, so the old installer link can't be used any more.
    const Json stored = api_->update_info.get();
    EXPECT_EQ(stored["available"], false);
    EXPECT_EQ(stored["latest_version"], "26.12.2");
    EXPECT_EQ(stored["download_url"], "");
    EXPECT_FALSE(stored.contains("success"));
    EXPECT_FALSE(stored.contains("message"));
}

TEST_F(UpdateCheck, ANewerVersionOnAHostWeDoNotTrustIsNoUpdate) {
    answer_version("26.12.9", host_.untrusted_url("/downloads/Setup.exe"));
    const Json result = api_->check_for_update(true);
    EXPECT_EQ(result["available"], false);
    EXPECT_EQ(api_->update_info.get()["available"], false);
    EXPECT_EQ(api_->update_info.get()["download_url"], "");
    EXPECT_TRUE(pushed("onUpdateAvailable").empty());
}

using DownloadPage = UpdateTest;

TEST_F(DownloadPage, OnlyATrustedLinkIsOpenedElseThePublishersDownloadPage) {
    const std::string page = UPDATE_DOWNLOAD_PAGE_URL();
    EXPECT_EQ(page, "https://publisher.example/downloads.html");
    const std::string trusted = host_.url("/downloads/Setup.exe");
    // The argument of open_update_url, the link in the update record, and the address the desktop
    // must be asked to open.
    struct Case {
        std::string custom;
        std::string stored;
        std::string opened;
    };
    const std::vector<Case> cases = {
        {host_.untrusted_url("/downloads/Setup.exe"), "", page},
        {"https://127.0.0.1.evil.test/Setup.exe", trusted, page},
        {"https://127.0.0.1@evil.test/Setup.exe", trusted, page},
        {host_.plain_url("/downloads/Setup.exe"), "", page},
        {"  " + trusted + "\n", "", trusted},
        {"", trusted, trusted},
        {"", "", page},
        {"   ", trusted, page},
    };
    for (const auto& c : cases) {
        store_update("26.12.9", c.stored);
        const Json answer = api_->open_update_url(c.custom);
        EXPECT_EQ(answer.dump(), Json({{"success", true}, {"url", c.opened}}).dump()) << c.custom;
        // The desktop keeps its list across the cases, so the last entry belongs to this one;
        // back() needs a list that isn't empty.
        ASSERT_FALSE(desktop_->opened().empty());
        EXPECT_EQ(desktop_->opened().back(), c.opened) << c.custom;
    }
}

// The desktop double still records the request but returns false, and the answer then carries a
// message in place of the url.
TEST_F(DownloadPage, ABrowserThatDoesNotOpenIsAFailedAnswer) {
    desktop_->refuse_to_open();
    const Json answer = api_->open_update_url("");
    EXPECT_EQ(answer["success"], false);
    EXPECT_FALSE(answer["message"].get<std::string>().empty());
    EXPECT_FALSE(answer.contains("url"));
}

using StartAutoUpdate = UpdateTest;

// The flags are set by hand, one at a time, so that each refusal is known to come from its own
// flag.
TEST_F(StartAutoUpdate, RefusesWhileAMissionOrADownloadRunsWithoutTouchingTheRecord) {
    store_update("26.12.9", host_.url("/downloads/Setup.exe"));
    const std::string before = api_->update_info.get().dump();

    api_->is_mission_running = true;
    EXPECT_EQ(api_->start_auto_update().dump(),
              Json({{"success", false},
                    {"message",
                     "Tidak dapat melakukan update saat robot sedang menjalankan misi. Tunggu misi selesai terlebih "
                     "dahulu."}})
                  .dump());
    api_->is_mission_running = false;
    api_->is_updating = true;
    EXPECT_EQ(api_->start_auto_update().dump(),
              Json({{"success", false}, {"message", "Proses pengunduhan update sedang berjalan..."}}).dump());

    // A refusal comes before any work: the record is unchanged, the publisher was not asked and no
    // progress reached the page.
    EXPECT_EQ(api_->update_info.get().dump(), before);
    EXPECT_TRUE(publisher_.requests_to("/api/pellum/system/version").empty());
    EXPECT_TRUE(pushed("onUpdateDownloadProgress").empty());
    api_->is_updating = false;
}

// With no link in the record, start_auto_update asks the publisher once itself. The answer names
// the running version, so there is nothing to download and the updating flag must be down again.
TEST_F(StartAutoUpdate, WithoutAStoredLinkAndNothingNewerTheManualCheckAnswers) {
    publisher_.set_standing_version_answer({200, version_answer("26.12.2", ""), "application/json", {}});
    EXPECT_EQ(api_->start_auto_update().dump(),
              Json({{"success", false},
                    {"message", "Link installer pembaruan tidak ditemukan atau aplikasi sudah versi terbaru."}})
                  .dump());
    // Only a manual check logs this line, so it shows which kind of check was made.
    EXPECT_EQ(page_log_lines_with(kUpToDateLine).size(), 1u);
    EXPECT_EQ(publisher_.requests_to("/api/pellum/system/version").size(), 1u);
    EXPECT_FALSE(api_->is_updating);
}

}  // namespace
}  // namespace pellum::shell::testing
