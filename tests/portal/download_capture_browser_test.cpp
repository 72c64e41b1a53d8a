/*
 * Runs slow downloads in a real browser and checks how the waiting, renaming and clean-up code
 * treats files Chrome has not finished. Each test snapshots the download folder, clicks a link to
 * SlowPdfServer and then waits for the new file. The snapshot must come before the click, because
 * it is what tells the new file from those already there.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "portal/downloaded_files.h"
#include "portal_fixture.h"
#include "slow_pdf_server.h"

namespace pellum::portal {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class DownloadCaptureTest : public PortalTest {
protected:
    fs::path out() const { return settings_.settings().FOLDER_DOWNLOAD; }
    // Clicks a link to `url` by script, as the missions click a row's PDF button.
    void click_download(const std::string& url) {
        // The address goes in as a script argument instead of being pasted into the text, so
        // quotes in it cannot break the JavaScript.
        browser().execute("const a = document.createElement('a'); a.href = arguments[0]; a.textContent = 'PDF';"
                          "document.body.appendChild(a); a.click();",
                          {url});
    }
};

TEST_F(DownloadCaptureTest, ASlowDownloadIsRenamedOnlyWhenComplete) {
    SlowPdfServer server(8, 400ms);  // about three seconds on the wire
    start_browser();
    open("/fake/blank");
    const FolderSnapshot before = ambil_snapshot_folder(out());

    // Atomic because the watcher thread and the test thread use these flags at the same time.
    std::atomic<bool> stop{false}, saw_partial{false}, renamed_early{false};
    std::thread watch([&] {
        while (!stop) {
            for (const auto& e : fs::directory_iterator(out())) {
                const std::string name = e.path().filename().string();
                if (name.ends_with(".crdownload")) saw_partial = true;
                // The final name showing while the server is still sending proves the rename came
                // too early.
                if (name == "Juni 2026 - 001 - PT A.pdf" && !server.finished()) renamed_early = true;
            }
            std::this_thread::sleep_for(20ms);
        }
    });
    click_download(server.url("bukti.pdf"));
    const auto result = tunggu_file_baru_dan_rename(out(), before, "Juni 2026 - 001 - PT A", 30);
    // The watcher is joined before the first ASSERT, because returning with a joinable thread
    // would terminate the whole test program.
    stop = true;
    watch.join();

    ASSERT_TRUE(result.first) << result.second;
    EXPECT_EQ(result.second, "Juni 2026 - 001 - PT A.pdf");
    EXPECT_TRUE(saw_partial);
    EXPECT_FALSE(renamed_early);
    EXPECT_EQ(test::read_file(out() / result.second), server.body());
    EXPECT_FALSE(fs::exists(out() / "bukti.pdf"));
}

TEST_F(DownloadCaptureTest, ANameClashGivesTheTimeStampedNameAndOverwritesNothing) {
    SlowPdfServer server(2, 50ms);
    // The user's own file already has the name this row will ask for.
    test::write_file(out() / "Slip.pdf", "milik pengguna");
    start_browser();
    open("/fake/blank");
    const FolderSnapshot before = ambil_snapshot_folder(out());
    click_download(server.url("slip.pdf"));
    const auto [ok, name] = tunggu_file_baru_dan_rename(out(), before, "Slip", 30);
    ASSERT_TRUE(ok) << name;
    EXPECT_TRUE(name.starts_with("Slip_")) << name;
    EXPECT_TRUE(name.ends_with(".pdf")) << name;
    EXPECT_EQ(test::read_file(out() / "Slip.pdf"), "milik pengguna");
    EXPECT_EQ(test::read_file(out() / name), server.body());
}

TEST_F(DownloadCaptureTest, JunkCleanUpSparesADownloadChromeIsStillWriting) {
    SlowPdfServer server(10, 500ms);
    start_browser();
    open("/fake/blank");
    const FolderSnapshot before = ambil_snapshot_folder(out());
    click_download(server.url("lambat.pdf"));
    // Wait until the partial file is there and quiet for longer than a stalled one would be.
    const auto give_up = std::chrono::steady_clock::now() + 10s;
    // Polls with a deadline, so a browser that never starts the download fails the assertion below
    // instead of hanging the test.
    bool partial = false;
    while (!partial && std::chrono::steady_clock::now() < give_up) {
        for (const auto& e : fs::directory_iterator(out())) partial |= e.path().filename().string().ends_with(".crdownload");
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(partial);
    for (const auto& e : fs::directory_iterator(out())) {
        // Backdating the partial makes it look stalled without waiting a minute. Its age no longer
        // protects it, so the clean-up has to notice that Chrome is still using it.
        if (e.path().filename().string().ends_with(".crdownload"))
            fs::last_write_time(e.path(), fs::file_time_type::clock::now() - 60s);
    }
    hapus_file_sampah(out());
    // The snapshot from before the click still serves. Had the clean-up removed the partial, the
    // complete body could not arrive under the new name.
    const auto [ok, name] = tunggu_file_baru_dan_rename(out(), before, "Lambat", 30);
    ASSERT_TRUE(ok) << name;
    EXPECT_EQ(test::read_file(out() / name), server.body());
}

}  // namespace
}  // namespace pellum::portal
