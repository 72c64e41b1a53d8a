#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/clock.h"
#include "platform/seam.h"
#include "portal/downloaded_files.h"
#include "temp_folder.h"

namespace pellum::portal {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(BersihkanNamaFile, CleansPortalTextIntoANamePart) {
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {std::nullopt, "TanpaData"},
        {"", "TanpaData"},
        {"PT A/B\\C", "PT A-B-C"},
        {"Masa: Juni? 2026*", "Masa Juni 2026"},
        {"  Toko <Maju> \"Jaya\" | Abadi  ", "Toko Maju Jaya  Abadi"},
        {"???", ""},
        {"Juni 2026 - 010.002-26.12345678 - CV. Sinar & Co (Pusat)", "Juni 2026 - 010.002-26.12345678 - CV. Sinar & Co (Pusat)"},
        {"baris\nbaru\tdan\x7f", "barisbarudan"},
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(in.value_or("<none>"));
        EXPECT_EQ(bersihkan_nama_file(in), out);
    }
}

void write(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

void age(const fs::path& file, std::chrono::seconds by) {
    fs::last_write_time(file, fs::file_time_type::clock::now() - by);
}

TEST(HapusFileSampah, DeletesOnlyPartialDownloadsNobodyIsWriting) {
    test::TempFolder dir;
    for (const char* name : {"a.tmp", "b.pdf.crdownload", "keep.pdf", "keep.xlsx", "Keep.TMP.txt", "fresh.crdownload",
                             "held.crdownload"}) {
        write(dir / name, "x");
        if (std::string(name) != "fresh.crdownload") age(dir / name, 60s);
    }
    std::ofstream still_writing(dir / "held.crdownload", std::ios::app);  // a download in progress
    hapus_file_sampah(dir.path());
    EXPECT_FALSE(fs::exists(dir / "a.tmp"));
    EXPECT_FALSE(fs::exists(dir / "b.pdf.crdownload"));
    for (const char* kept : {"keep.pdf", "keep.xlsx", "Keep.TMP.txt", "fresh.crdownload", "held.crdownload"}) {
        EXPECT_TRUE(fs::exists(dir / kept)) << kept;
    }
    hapus_file_sampah(dir / "no-such-folder");
}

// Download waits on a clock fifty times faster than real time: 1 s pauses take 20 ms.
class TungguFileBaru : public ::testing::Test {
protected:
    ~TungguFileBaru() override {
        for (auto& t : writers_) t.join();
    }
    // Writes a file after `after` of real time, as the browser would.
    void later(std::chrono::milliseconds after, std::function<void()> step) {
        writers_.emplace_back([after, step = std::move(step)] {
            std::this_thread::sleep_for(after);
            step();
        });
    }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_.path())) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    test::TempFolder dir_;
    platform::Override<platform::Clock> clock_{std::make_shared<platform::ScaledClock>(0.02)};
    std::vector<std::thread> writers_;
};

TEST_F(TungguFileBaru, RenamesTheNewPdfOnceItIsComplete) {
    write(dir_ / "old.pdf", "lama");
    const FolderSnapshot before = ambil_snapshot_folder(dir_.path());
    later(50ms, [&] { write(dir_ / "dl.pdf.crdownload", ""); });
    later(150ms, [&] { write(dir_ / "Unduhan.PDF", ""); });  // empty at first
    later(250ms, [&] {
        fs::remove(dir_ / "dl.pdf.crdownload");
        write(dir_ / "Unduhan.PDF", "%PDF-1.4 isi");
    });
    const auto [ok, name] = tunggu_file_baru_dan_rename(dir_.path(), before, "Juni 2026 - 001 - PT A");
    EXPECT_TRUE(ok);
    EXPECT_EQ(name, "Juni 2026 - 001 - PT A.pdf");
    EXPECT_EQ(test::read_file(dir_ / name), "%PDF-1.4 isi");
    EXPECT_EQ(names(), (std::vector<std::string>{"Juni 2026 - 001 - PT A.pdf", "old.pdf"}));
}

TEST_F(TungguFileBaru, ANameClashGetsTheTimeStampedNameAndOverwritesNothing) {
    write(dir_ / "X.pdf", "milik pengguna");
    const FolderSnapshot before = ambil_snapshot_folder(dir_.path());
    later(30ms, [&] { write(dir_ / "download.pdf", "baru"); });
    const long long start = std::chrono::duration_cast<std::chrono::seconds>(
                                std::chrono::system_clock::now().time_since_epoch()).count();
    const auto [ok, name] = tunggu_file_baru_dan_rename(dir_.path(), before, "X");
    ASSERT_TRUE(ok);
    ASSERT_EQ(name.rfind("X_", 0), 0u) << name;
    const long long stamp = std::stoll(name.substr(2, name.size() - 6));
    EXPECT_GE(stamp, start);
    EXPECT_LE(stamp, start + 5);
    EXPECT_EQ(test::read_file(dir_ / "X.pdf"), "milik pengguna");
    EXPECT_EQ(test::read_file(dir_ / name), "baru");
}

TEST_F(TungguFileBaru, TimesOutOnFilesThatAreNotTheClicksPdf) {
    write(dir_ / "before.pdf", "sudah ada");
    const FolderSnapshot before = ambil_snapshot_folder(dir_.path());
    later(30ms, [&] { write(dir_ / "export.xlsx", "wb"); });
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(tunggu_file_baru_dan_rename(dir_.path(), before, "S", 5), std::make_pair(false, std::string("Timeout")));
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 2s);
    EXPECT_EQ(names(), (std::vector<std::string>{"before.pdf", "export.xlsx"}));

    EXPECT_EQ(tunggu_file_baru_dan_rename(dir_.path(), {}, "S", 0), std::make_pair(false, std::string("Timeout")));
    EXPECT_EQ(names(), (std::vector<std::string>{"before.pdf", "export.xlsx"}));
}

TEST_F(TungguFileBaru, ALateDownloadOfAnEarlierRowNeverTakesALaterRowsName) {
    // Row A's click: its download is slow and the wait gives up while it runs.
    FolderSnapshot snapshot = ambil_snapshot_folder(dir_.path());
    later(20ms, [&] { write(dir_ / "doc (1).pdf.crdownload", "o"); });
    EXPECT_EQ(tunggu_file_baru_dan_rename(dir_.path(), snapshot, "A", 3).second, "Timeout");

    // Row B's click: A's late file and B's own both land; neither can be told apart.
    snapshot = ambil_snapshot_folder(dir_.path());
    later(30ms, [&] {
        write(dir_ / "doc (1).pdf", "one");
        fs::remove(dir_ / "doc (1).pdf.crdownload");
    });
    later(90ms, [&] { write(dir_ / "doc (2).pdf", "two"); });
    EXPECT_EQ(tunggu_file_baru_dan_rename(dir_.path(), snapshot, "B", 10).second, kFileTidakPasti);
    EXPECT_EQ(names(), (std::vector<std::string>{"doc (1).pdf", "doc (2).pdf"}));

    // Everything owed has landed: row C's file is C's again.
    snapshot = ambil_snapshot_folder(dir_.path());
    later(30ms, [&] { write(dir_ / "doc (3).pdf", "three"); });
    EXPECT_EQ(tunggu_file_baru_dan_rename(dir_.path(), snapshot, "C", 10), std::make_pair(true, std::string("C.pdf")));
    EXPECT_EQ(test::read_file(dir_ / "C.pdf"), "three");
}

TEST_F(TungguFileBaru, ALateFileThatLandsBeforeTheNextClickSettlesItsDebt) {
    FolderSnapshot snapshot = ambil_snapshot_folder(dir_.path());
    later(20ms, [&] { write(dir_ / "late-A.pdf.crdownload", "a"); });
    EXPECT_EQ(tunggu_file_baru_dan_rename(dir_.path(), snapshot, "A", 2).second, "Timeout");
    fs::rename(dir_ / "late-A.pdf.crdownload", dir_ / "late-A.pdf");  // before row B's snapshot: it is not row B's
    snapshot = ambil_snapshot_folder(dir_.path());
    later(30ms, [&] { write(dir_ / "b.pdf", "b"); });
    EXPECT_EQ(tunggu_file_baru_dan_rename(dir_.path(), snapshot, "B", 10), std::make_pair(true, std::string("B.pdf")));
    EXPECT_EQ(test::read_file(dir_ / "B.pdf"), "b");
    EXPECT_TRUE(fs::exists(dir_ / "late-A.pdf"));
}

TEST_F(TungguFileBaru, AClickWhoseDownloadNeverStartedIsForgotten) {
    FolderSnapshot snapshot = ambil_snapshot_folder(dir_.path());
    EXPECT_EQ(tunggu_file_baru_dan_rename(dir_.path(), snapshot, "A", 2).second, "Timeout");
    snapshot = ambil_snapshot_folder(dir_.path());
    later(30ms, [&] { write(dir_ / "b.pdf", "b"); });
    EXPECT_EQ(tunggu_file_baru_dan_rename(dir_.path(), snapshot, "B", 10), std::make_pair(true, std::string("B.pdf")));
}

TEST_F(TungguFileBaru, ARetryWhoseOwnDownloadIsStillPartialIsNotHeldByTheFilelessClick) {
    FolderSnapshot snapshot = ambil_snapshot_folder(dir_.path());
    EXPECT_EQ(tunggu_file_baru_dan_rename(dir_.path(), snapshot, "A", 2).second, "Timeout");
    snapshot = ambil_snapshot_folder(dir_.path());
    // The retry's click: its partial is in the folder before the wait begins.
    write(dir_ / "a.pdf.crdownload", "half");
    later(30ms, [&] {
        std::filesystem::rename(dir_ / "a.pdf.crdownload", dir_ / "a.pdf");
    });
    EXPECT_EQ(tunggu_file_baru_dan_rename(dir_.path(), snapshot, "A", 10), std::make_pair(true, std::string("A.pdf")));
}

}  // namespace
}  // namespace pellum::portal
