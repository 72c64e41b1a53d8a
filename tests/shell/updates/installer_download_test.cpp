// The installer download end to end: streamed from the trusted download host into
// the temporary folder, checked, launched, and the program ended; and every way it
// can fail without leaving a partial file behind.
#include <gtest/gtest.h>

#include <mutex>

#include "shell/updates/installer_file.h"
#include "update_fixture.h"

namespace pellum::shell::testing {
namespace {

constexpr std::size_t MiB = 1048576;
const std::string kVersion = "26.12.9";

// Runs the real download against the local host while fakes record what would be opened, started
// or ended. The transfer runs beside the test, so each test waits for the exit or for the updating
// flag before it looks at files and records.
class InstallerDownload : public UpdateTest {
protected:
    std::filesystem::path final_path() const { return temp_folder() / "Setup_Pellum_by_Dravo_v26.12.9.exe"; }
    std::filesystem::path part_path() const { return temp_folder() / "Setup_Pellum_by_Dravo_v26.12.9.exe.part"; }

    // Starts the download of `link` as the page's Update button does.
    void start(const std::string& link) {
        // The link is stored first, so start_auto_update finds it and need not ask the version
        // service. Its answer says only that the download has begun; success or failure arrives
        // later through the pushed records.
        store_update(kVersion, link);
        EXPECT_EQ(api_->start_auto_update().dump(),
                  Json({{"success", true}, {"started", true}, {"latest_version", kVersion}}).dump());
    }
    // Starts it and waits for the failure; returns the error record pushed.
    Json start_and_fail(const std::string& link) {
        // Counting from here lets one test fail several downloads in a row: the record returned is
        // the new one, not one left from an earlier round.
        const auto errors_before = error_pushes().size();
        start(link);
        EXPECT_TRUE(wait_until_not_updating());
        // The flag clears just before the error is logged and pushed.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (error_pushes().size() == errors_before && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const auto errors = error_pushes();
        // Also reached when the wait above ran out. The null value returned makes a caller's
        // is_object() check fail instead of handing it an old record.
        if (errors.size() != errors_before + 1) {
            ADD_FAILURE() << "expected one more error record";
            return Json();
        }
        return errors.back();
    }
    std::vector<Json> progress() const { return pushed("onUpdateDownloadProgress"); }
    std::vector<Json> error_pushes() const {
        std::vector<Json> errors;
        for (const auto& p : progress())
            if (p["status"] == "error") errors.push_back(p);
        return errors;
    }
    // Covers both ways of launching, the opener and the direct process start, as well as the two
    // signs of a program that is ending.
    void expect_nothing_launched() const {
        EXPECT_TRUE(desktop_->opened().empty());
        EXPECT_TRUE(processes_->started().empty());
        EXPECT_TRUE(desktop_->exit_codes().empty());
        EXPECT_TRUE(api_->app_alive);
    }
};

TEST_F(InstallerDownload, ACompleteInstallerIsLaunchedAndTheProgramEnds) {
    const std::string bytes = fakes::installer_bytes(6 * MiB);
    host_.serve("full.exe", bytes);
    start(host_.url("/downloads/full.exe"));
    // The exit request ends the run, so the file, the flags and the records below are final once
    // it is seen.
    ASSERT_TRUE(desktop_->wait_for_exit());

    EXPECT_EQ(desktop_->exit_codes(), std::vector<int>{0});
    EXPECT_EQ(desktop_->opened(), std::vector<std::string>{final_path().string()});
    EXPECT_TRUE(processes_->started().empty());
    EXPECT_FALSE(api_->app_alive);
    EXPECT_EQ(power_->allow_sleep_calls, 1);
    // The file is compared byte for byte, so a lost or doubled chunk would show even at the right
    // length. The .part name must be gone, because the finished file stands under the final name.
    EXPECT_EQ(test::read_file(final_path()), bytes);
    EXPECT_FALSE(std::filesystem::exists(part_path()));
    EXPECT_TRUE(publisher_.requests_to("/api/pellum/system/version").empty()) << "a stored link needs no new check";

    const auto records = progress();
    // At least three records are needed: the connecting one, one of the transfer and the launching
    // one. The index size() - 2 below relies on it.
    ASSERT_GE(records.size(), 3u);
    EXPECT_EQ(records.front().dump(),
              Json({{"status", "downloading"},
                    {"percent", 2},
                    {"downloaded_mb", 0.0},
                    {"total_mb", 0.0},
                    {"speed_mbps", 0.0},
                    {"message", "Menghubungkan ke publisher.example untuk mengunduh v26.12.9..."}})
                  .dump());
    int last_percent = 0;
    // Skips the first and the last record, which are not about the transfer. How many lie between
    // depends on real time, so the loop checks bounds: never above 99, never falling, and the
    // total known throughout.
    for (std::size_t i = 1; i + 1 < records.size(); ++i) {
        const auto& r = records[i];
        EXPECT_EQ(r["status"], "downloading");
        EXPECT_LE(r["percent"].get<int>(), 99);
        EXPECT_GE(r["percent"].get<int>(), last_percent);
        last_percent = r["percent"].get<int>();
        EXPECT_DOUBLE_EQ(r["total_mb"].get<double>(), 6.0);
        EXPECT_NE(r["message"].get<std::string>().find(" MB / 6.0 MB ("), std::string::npos) << r;
    }
    // The last chunk is reported however soon it follows the one before, so the record ahead of
    // the launch shows all 6.0 MB. It stays at 99 because 100 belongs to the launching record.
    const auto& completing = records[records.size() - 2];
    EXPECT_EQ(completing["percent"], 99);
    EXPECT_DOUBLE_EQ(completing["downloaded_mb"].get<double>(), 6.0);
    EXPECT_EQ(records.back().dump(),
              Json({{"status", "launching"},
                    {"percent", 100},
                    {"downloaded_mb", 6.0},
                    {"total_mb", 6.0},
                    {"speed_mbps", 0.0},
                    {"message", "✅ Unduhan selesai! Membuka installer pembaruan & menutup aplikasi..."}})
                  .dump());

    EXPECT_EQ(page_log_lines_with("[UPDATE] Mengunduh installer Pellum by Dravo v26.12.9 dari server resmi...").size(),
              1u);
    const auto done =
        page_log_lines_with("[UPDATE] Installer v26.12.9 berhasil diunduh (6.0 MB). Meluncurkan installer...");
    ASSERT_EQ(done.size(), 1u);
    EXPECT_NE(done[0].find("SUCCESS"), std::string::npos) << done[0];
}

TEST_F(InstallerDownload, WithoutAStoredLinkTheManualCheckFindsTheInstaller) {
    host_.serve("full.exe", fakes::installer_bytes(6 * MiB));
    // Nothing is stored here, so the start call has to find version and link itself. Its answer
    // already names the version, which means that the check is done before the call returns and
    // the download follows.
    answer_version(kVersion, host_.url("/downloads/full.exe"));
    EXPECT_EQ(api_->start_auto_update().dump(),
              Json({{"success", true}, {"started", true}, {"latest_version", kVersion}}).dump());
    ASSERT_TRUE(desktop_->wait_for_exit());
    EXPECT_EQ(publisher_.requests_to("/api/pellum/system/version").size(), 1u);
    EXPECT_EQ(page_log_lines_with("[UPDATE] Versi baru v26.12.9 tersedia").size(), 1u);
    EXPECT_EQ(desktop_->opened(), std::vector<std::string>{final_path().string()});
}

TEST_F(InstallerDownload, WithoutAContentLengthEveryReportSaysHalfAndNoTotal) {
    // A chunked answer carries no Content-Length, so the total stays unknown during the transfer.
    // The size is just above the five mebibyte minimum; a smaller body would be rejected and never
    // launched.
    host_.serve("chunked.exe", fakes::installer_bytes(5 * MiB + 123), test::InstallerHost::Delivery::chunked);
    start(host_.url("/downloads/chunked.exe"));
    ASSERT_TRUE(desktop_->wait_for_exit());

    const auto records = progress();
    ASSERT_GE(records.size(), 3u);
    for (std::size_t i = 1; i + 1 < records.size(); ++i) {
        EXPECT_EQ(records[i]["percent"], 50);
        EXPECT_DOUBLE_EQ(records[i]["total_mb"].get<double>(), 0.0);
        EXPECT_EQ(records[i]["message"].get<std::string>().find(" / "), std::string::npos) << records[i];
    }
    // No total was announced, so the launching record uses the size received: 5 MiB + 123 bytes,
    // rounded to 5.0.
    EXPECT_DOUBLE_EQ(records.back()["total_mb"].get<double>(), 5.0);
    EXPECT_EQ(test::read_file(final_path()).size(), 5 * MiB + 123);
}

TEST_F(InstallerDownload, ABrokenOrForeignFileIsRejectedAndLeavesNothingBehind) {
    struct Case {
        std::string name;
        std::string bytes;
        std::string reason;
        test::InstallerHost::Delivery delivery = test::InstallerHost::Delivery::sized;
    };
    std::string zip = fakes::installer_bytes(6 * MiB);
    zip[0] = 'P';
    zip[1] = 'K';
    const std::vector<Case> cases = {
        {"short.exe", fakes::installer_bytes(MIN_INSTALLER_BYTES - 1),
         "Ukuran file installer yang diunduh tidak lengkap atau korup."},
        {"zip.exe", zip, "File yang diunduh bukan executable installer Windows (.exe) yang valid."},
        {"missing.exe", "", "Server mengembalikan HTTP 404"},
        // two bytes a second never trip the read time-out
        {"crawl.exe", fakes::installer_bytes(6 * MiB), "Pengunduhan terlalu lambat (timed out)",
         test::InstallerHost::Delivery::crawl},
    };
    for (const auto& c : cases) {
        if (!c.bytes.empty()) host_.serve(c.name, c.bytes, c.delivery);
        const Json error = start_and_fail(host_.url("/downloads/" + c.name));
        ASSERT_TRUE(error.is_object()) << c.name;
        std::vector<std::string> keys;
        for (const auto& [key, value] : error.items()) keys.push_back(key);
        EXPECT_EQ(keys, (std::vector<std::string>{"status", "percent", "message"}));
        EXPECT_EQ(error["percent"], 0);
        const std::string message = error["message"];
        EXPECT_EQ(message.rfind("Gagal mengunduh update otomatis: ", 0), 0u) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        EXPECT_EQ(page_log_lines_with("[UPDATE ERROR] " + message).size(), 1u) << c.name;
        EXPECT_FALSE(std::filesystem::exists(part_path())) << c.name;
        EXPECT_FALSE(std::filesystem::exists(final_path())) << c.name;
    }
    expect_nothing_launched();
}

TEST_F(InstallerDownload, AnOldInstallerThatCannotBeDeletedGetsANewNameBeside) {
    // A directory with content stands where the old installer lies: it cannot be deleted.
    std::filesystem::create_directories(final_path());
    // The content is what matters: an empty directory could be removed like a file, and the
    // download would then take the usual name.
    test::write_file(final_path() / "in-use.txt", "kept");
    host_.serve("full.exe", fakes::installer_bytes(6 * MiB));
    // The stamp in the new name is in whole seconds. Taking the time before the start and after
    // the exit gives an inclusive range, so the test holds even if all three fall within one
    // second.
    const auto before = std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch()).count();
    start(host_.url("/downloads/full.exe"));
    ASSERT_TRUE(desktop_->wait_for_exit());
    const auto after = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch()).count();

    ASSERT_EQ(desktop_->opened().size(), 1u);
    const std::filesystem::path launched = desktop_->opened()[0];
    EXPECT_EQ(launched.parent_path(), temp_folder());
    // The fallback name is the usual one with the stamp between version and extension; it must
    // still end in .exe to be run.
    const auto stamp = number_between(launched.filename().string(), "Setup_Pellum_by_Dravo_v26.12.9_", ".exe");
    ASSERT_TRUE(stamp) << launched;
    EXPECT_GE(*stamp, before);
    EXPECT_LE(*stamp, after);
    EXPECT_EQ(std::filesystem::file_size(launched), 6 * MiB);
    // The blocked path is left as it was: the download goes round it and does not empty it.
    EXPECT_EQ(test::read_file(final_path() / "in-use.txt"), "kept");
    EXPECT_FALSE(std::filesystem::exists(part_path()));
}

TEST_F(InstallerDownload, AnInstallerWithoutAnOpenerIsStartedDirectly) {
    desktop_->refuse_to_open();
    host_.serve("full.exe", fakes::installer_bytes(6 * MiB));
    start(host_.url("/downloads/full.exe"));
    ASSERT_TRUE(desktop_->wait_for_exit());
    const auto started = processes_->started();
    ASSERT_EQ(started.size(), 1u);
    // The direct start passes the installer's path as the sole argument. The program still ends
    // with code 0, as it does after a successful open.
    EXPECT_EQ(started[0].argv, std::vector<std::string>{final_path().string()});
    EXPECT_EQ(desktop_->exit_codes(), std::vector<int>{0});
}

TEST_F(InstallerDownload, AnInstallerThatCannotBeStartedIsAnErrorAndTheProgramStays) {
    // With both ways of launching blocked, the failure comes after the file has been checked and
    // given its final name. That is why final_path() exists here while part_path() does not,
    // unlike after a rejected download.
    desktop_->refuse_to_open();
    processes_->fail_to_start();
    host_.serve("full.exe", fakes::installer_bytes(6 * MiB));
    const Json error = start_and_fail(host_.url("/downloads/full.exe"));
    EXPECT_NE(error["message"].get<std::string>().find("Gagal menjalankan installer secara otomatis: spawn ditolak"),
              std::string::npos)
        << error;
    EXPECT_TRUE(desktop_->exit_codes().empty());
    EXPECT_TRUE(api_->app_alive);
    // Sleep is allowed again only on the way out, so a failed launch must leave this count at
    // zero.
    EXPECT_EQ(power_->allow_sleep_calls, 0);
    EXPECT_TRUE(std::filesystem::exists(final_path())) << "the checked installer stays for the user to run";
    EXPECT_FALSE(std::filesystem::exists(part_path()));
}

TEST_F(InstallerDownload, ClosingTheWindowStopsTheTransferQuietly) {
    // The host sends 64 KiB every 20 ms, so 6 MiB take 96 pieces and about two seconds. That
    // leaves time to close the window in mid-transfer.
    host_.serve("slow.exe", fakes::installer_bytes(6 * MiB), test::InstallerHost::Delivery::trickle);
    start(host_.url("/downloads/slow.exe"));
    // The first record is the connecting message; the second proves that bytes are flowing.
    ASSERT_TRUE(window_->wait_for("onUpdateDownloadProgress", 2)) << "no report of the transfer";

    api_->app_alive = false;
    std::size_t scripts_at_close = 0;
    {
        // The order matters: flag first, then lock, then count. A push that was under way when the
        // flag fell finishes before the lock is ours, so it is included in the count and cannot
        // look like a push after the close.
        std::lock_guard no_push_in_flight(api_->_eval_lock);
        scripts_at_close = window_->scripts().size();
    }
    ASSERT_TRUE(wait_until_not_updating());

    // The cancellation still ends as an error, but it goes to the log file alone; the page gets
    // neither a record nor a log line.
    EXPECT_EQ(window_->scripts().size(), scripts_at_close) << "nothing reaches a closed window";
    EXPECT_FALSE(std::filesystem::exists(part_path()));
    EXPECT_FALSE(std::filesystem::exists(final_path()));
    // The flag clears just before the error is logged.
    const std::string error_line = "[UPDATE ERROR] Gagal mengunduh update otomatis: ";
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (log_file().find(error_line) == std::string::npos && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const std::string log = log_file();
    EXPECT_NE(log.find(error_line), std::string::npos) << log;
    EXPECT_NE(log.find("Pengunduhan dibatalkan."), std::string::npos) << log;
    EXPECT_TRUE(desktop_->opened().empty());
    EXPECT_TRUE(desktop_->exit_codes().empty());
}

TEST_F(InstallerDownload, ARedirectWithinTheTrustedHostsIsFollowed) {
    host_.serve("full.exe", fakes::installer_bytes(6 * MiB));
    // The target has no host, so it resolves against the one that sent the redirect.
    host_.redirect("latest", "/downloads/full.exe");
    start(host_.url("/redirect/latest"));
    ASSERT_TRUE(desktop_->wait_for_exit());
    EXPECT_EQ(std::filesystem::file_size(final_path()), 6 * MiB);
}

TEST_F(InstallerDownload, ARedirectAwayFromTheTrustedHostsIsRefusedBeforeAnyByteIsFetched) {
    host_.serve("elsewhere.exe", fakes::installer_bytes(6 * MiB));
    // Both redirects lead to a file that is really served. "foreign" changes the host name and
    // "plain" drops TLS, so each breaks one condition.
    host_.redirect("foreign", host_.untrusted_url("/downloads/elsewhere.exe"));
    host_.redirect("plain", host_.plain_url("/downloads/elsewhere.exe"));
    // The loop variable is a std::string, not a char pointer, so that it can be joined to the
    // literal below.
    for (const std::string name : {"foreign", "plain"}) {
        const Json error = start_and_fail(host_.url("/redirect/" + name));
        // The wording matters: a failed connection would also give an error, but not this one.
        EXPECT_NE(error["message"].get<std::string>().find("tidak resmi"), std::string::npos) << error;
    }
    // The host notes a path before it looks the file up, so even an unanswered name would appear
    // here.
    for (const auto& path : host_.seen_paths()) EXPECT_NE(path, "/downloads/elsewhere.exe");
    EXPECT_FALSE(std::filesystem::exists(part_path()));
    expect_nothing_launched();
}

}  // namespace
}  // namespace pellum::shell::testing
