/*
 * Runs gabungkan_hasil_download on real files in the configured download folder and checks how it
 * turns a list of exported workbooks into one REKAP_DATA_ workbook. The fixture replaces the
 * desktop and the clock and collects log lines, so a test can compare the folder's contents, the
 * log and the paths handed to the desktop after a call. Merged parts are expected to disappear,
 * while unreadable parts and unlisted files stay. Failures are expected as log lines, because the
 * tests get no return value to inspect.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>

#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/seam.h"
#include "portal/export_merge.h"
#include "read_back.h"
#include "services/log.h"
#include "config/settings.h"
#include "test_settings.h"
#include "xlsx/table_writer.h"

namespace pellum::portal {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Stands in for the real desktop: it records the paths it is asked to open and reports success, so
// no viewer starts during a run. The mutex guards the list in case the call comes from another
// thread.
class RecordingDesktop : public platform::Desktop {
public:
    bool open_path(const std::string& path) override {
        std::lock_guard lock(mutex);
        opened.push_back(path);
        return true;
    }
    // Does nothing, so a requested exit cannot end the test process.
    void hard_exit(int) override {}
    std::mutex mutex;
    std::vector<std::string> opened;
};

// Member order matters here: settings_ must exist before folder_ reads the configured path, and
// desktop_ before the override that shares it. Destruction runs the other way round, so the
// overrides go before the settings do.
class MergeTest : public ::testing::Test {
protected:
    MergeTest() {
        services::set_log_stream_callback([this](const std::string& line, const std::string& level) {
            std::lock_guard lock(log_mutex_);
            // Drops the time stamp and keeps level plus message. In "[12:00:00] [WARN] x" the "]
            // [" is found at 9; adding 3, the 4 letters of WARN and 2 for "] " gives 18, the index
            // of "x", and the stored entry is "WARN x".
            log_.push_back(level + " " + line.substr(line.find("] [") + 3 + level.size() + 2));
        });
    }
    // The callback captures this, so it has to be removed before log_ and log_mutex_ are
    // destroyed; the destructor body runs ahead of that.
    ~MergeTest() override { services::set_log_stream_callback({}); }

    fs::path out() const { return folder_; }
    // Returns a copy taken under the lock, so a caller can index it while further lines arrive.
    std::vector<std::string> log() {
        std::lock_guard lock(log_mutex_);
        return log_;
    }
    std::vector<std::string> names() {
        std::vector<std::string> n;
        for (const auto& e : fs::directory_iterator(out())) n.push_back(e.path().filename().string());
        // Directory iteration has no defined order; sorting makes the lists comparable. It is byte
        // order, so upper-case names come before lower-case ones.
        std::sort(n.begin(), n.end());
        return n;
    }
    std::vector<std::string> merged_names() {
        std::vector<std::string> n;
        for (const auto& name : names()) {
            // rfind with position 0 can match only at the start, which makes it a prefix test.
            if (name.rfind("REKAP_DATA_", 0) == 0) n.push_back(name);
        }
        return n;
    }
    static void touch(const fs::path& file) { fs::last_write_time(file, fs::file_time_type::clock::now()); }

    test::TestSettings settings_;
    const fs::path folder_ = config::settings().FOLDER_DOWNLOAD;
    std::shared_ptr<RecordingDesktop> desktop_ = std::make_shared<RecordingDesktop>();
    platform::Override<platform::Desktop> desktop_override_{desktop_};
    platform::Override<platform::Clock> clock_{std::make_shared<platform::FakeClock>()};

private:
    std::mutex log_mutex_;
    std::vector<std::string> log_;
};

// The folder holds two listed exports beside a user's workbook, an earlier merge, a recap and a
// PDF. Just the two exports may be consumed, even though other workbooks are as new as they are.
TEST_F(MergeTest, MergesExactlyTheGivenExportsAndLeavesEveryOtherWorkbookAlone) {
    xlsx::write_table({{"NPWP", "Nomor"}, {{"0011", "mine"}}}, out() / "catatan saya.xlsx");
    xlsx::write_table({{"NPWP", "Nomor"}, {{"0099", "lama"}}}, out() / "REKAP_DATA_1700000000.xlsx");
    xlsx::write_table({{"NPWP", "Nomor"}, {{"0123", "A-1"}, {"0456", "A-2"}}}, out() / "export (1).xlsx");
    xlsx::write_table({{"NPWP", "Nomor", "Catatan"}, {{"0789", "B-1", "x"}}}, out() / "export (2).xlsx");
    // Written after the mission began, as the user's own save and a recap's workbook are.
    touch(out() / "catatan saya.xlsx");
    xlsx::write_table({{"Nama"}, {{"recap"}}}, out() / "REKAP_BUPOT_1700000001.xlsx");
    // Read after the time stamp was changed and before the merge, so the later comparison shows
    // whether the merge itself touched the file.
    const std::string user_bytes = test::read_file(out() / "catatan saya.xlsx");
    test::write_file(out() / "slip.pdf", "%PDF");

    gabungkan_hasil_download({out() / "export (1).xlsx", out() / "export (2).xlsx"}, "");

    EXPECT_EQ(log(), (std::vector<std::string>{"MERGE Menggabungkan file Excel...",
                                               "SUCCESS BERHASIL! File: " + merged_names().back()}));
    ASSERT_EQ(merged_names().size(), 2u);
    // The names differ only in their digits, and the current time in seconds is greater than
    // 1700000000, so the sorted list ends with the new merge.
    const std::string merged = merged_names().back();
    EXPECT_NE(merged, "REKAP_DATA_1700000000.xlsx");
    EXPECT_EQ(names(), (std::vector<std::string>{"REKAP_BUPOT_1700000001.xlsx", "REKAP_DATA_1700000000.xlsx", merged,
                                                 "catatan saya.xlsx", "slip.pdf"}));
    EXPECT_EQ(test::read_file(out() / "catatan saya.xlsx"), user_bytes);
    EXPECT_EQ(desktop_->opened, std::vector<std::string>{(out() / merged).string()});

    const json sheet = test::read_back_with_openpyxl(out() / merged)[0];
    const json& c = sheet["cells"];
    EXPECT_EQ(c["A1"]["value"], "NPWP");
    EXPECT_EQ(c["B1"]["value"], "Nomor");
    EXPECT_EQ(c["C1"]["value"], "Catatan");
    EXPECT_EQ(sheet["max_row"], 4);
    // A multiset compares the rows without fixing their order, yet still notices a row that was
    // merged twice.
    std::multiset<std::string> rows;
    for (int r = 2; r <= 4; ++r) {
        const std::string n = std::to_string(r);
        // The cell must stay text: stored as a number, "0123" would lose its leading zero.
        EXPECT_EQ(c["A" + n]["type"], "s");
        rows.insert(c["A" + n]["value"].get<std::string>() + "|" + c["B" + n]["value"].get<std::string>() + "|" +
                    (c["C" + n]["value"].is_null() ? "" : c["C" + n]["value"].get<std::string>()));
    }
    EXPECT_EQ(rows, (std::multiset<std::string>{"0123|A-1|", "0456|A-2|", "0789|B-1|x"}));
}

TEST_F(MergeTest, AMissingOrDamagedExportMakesThePartialLineNotSuccess) {
    // missed is the text the caller passes about exports that did not arrive, damaged_part adds an
    // unreadable file, and why is the reason expected in brackets. When both apply, the two
    // reasons are joined by "; ".
    struct Case {
        const char* missed;
        bool damaged_part;
        const char* why;
    };
    for (const Case c : {Case{"1 dari 2 ekspor Excel diterima, 0 gagal, 1 masa dilewati", false,
                              "1 dari 2 ekspor Excel diterima, 0 gagal, 1 masa dilewati"},
                         Case{"", true, "1 file ekspor hilang atau rusak, 1 terbaca"},
                         Case{"2 dari 3 ekspor Excel diterima, 1 gagal, 0 masa dilewati", true,
                              "2 dari 3 ekspor Excel diterima, 1 gagal, 0 masa dilewati; 1 file ekspor hilang atau "
                              "rusak, 1 terbaca"}}) {
        SCOPED_TRACE(c.why);
        // Removes the previous case's merge, so that exactly one merged name is found below. The
        // log is not emptied between cases, which is why its last entry is compared.
        for (const auto& e : fs::directory_iterator(out())) fs::remove(e.path());
        xlsx::write_table({{"Nomor"}, {{"A-1"}}}, out() / "export (1).xlsx");
        std::vector<fs::path> parts{out() / "export (1).xlsx"};
        if (c.damaged_part) {
            test::write_file(out() / "export (2).xlsx", "PK damaged");
            parts.push_back(out() / "export (2).xlsx");
        }
        gabungkan_hasil_download(parts, c.missed);
        ASSERT_EQ(merged_names().size(), 1u);
        EXPECT_EQ(log().back(), "WARN SEBAGIAN! File: " + merged_names().front() + " (" + c.why + ")");
        EXPECT_FALSE(fs::exists(out() / "export (1).xlsx"));
        EXPECT_EQ(fs::exists(out() / "export (2).xlsx"), c.damaged_part);  // what was not merged stays
    }
}

// An empty list and a list whose file no longer exists end in the same warning, even when a text
// about failed exports is passed. An unlisted workbook is not picked up instead.
TEST_F(MergeTest, NoExportOrOnlyVanishedOnes) {
    xlsx::write_table({{"A"}, {{"1"}}}, out() / "old.xlsx");
    gabungkan_hasil_download({}, "");
    EXPECT_EQ(log(), (std::vector<std::string>{"MERGE Menggabungkan file Excel...", "WARN Tidak ada file baru."}));
    gabungkan_hasil_download({out() / "gone.xlsx"}, "0 dari 1 ekspor Excel diterima, 1 gagal, 0 masa dilewati");
    EXPECT_EQ(log().back(), "WARN Tidak ada file baru.");
    EXPECT_EQ(names(), (std::vector<std::string>{"old.xlsx"}));
    EXPECT_TRUE(desktop_->opened.empty());
}

// One file has unusable content and the other is empty. With no readable part there is no output,
// and both inputs must remain on disk.
TEST_F(MergeTest, NoReadableExportWritesAndDeletesNothing) {
    test::write_file(out() / "a.xlsx", "not a workbook");
    test::write_file(out() / "b.xlsx", "");
    gabungkan_hasil_download({out() / "a.xlsx", out() / "b.xlsx"}, "");
    EXPECT_EQ(log(), (std::vector<std::string>{"MERGE Menggabungkan file Excel...", "ERR Gagal menggabungkan."}));
    EXPECT_EQ(names(), (std::vector<std::string>{"a.xlsx", "b.xlsx"}));
}

TEST_F(MergeTest, AMergeInTheSameSecondAsAnotherNeverReplacesIt) {
    const long long now = std::chrono::duration_cast<std::chrono::seconds>(
                              std::chrono::system_clock::now().time_since_epoch()).count();
    // Occupies the names for the current second and the next three, so the merge still meets a
    // taken name if the second changes while the test runs.
    for (long long s = now; s <= now + 3; ++s) {
        test::write_file(out() / ("REKAP_DATA_" + std::to_string(s) + ".xlsx"), "earlier merge " + std::to_string(s));
    }
    xlsx::write_table({{"A"}, {{"1"}}}, out() / "export.xlsx");
    gabungkan_hasil_download({out() / "export.xlsx"}, "");
    for (long long s = now; s <= now + 3; ++s) {
        const std::string name = "REKAP_DATA_" + std::to_string(s) + ".xlsx";
        EXPECT_EQ(test::read_file(out() / name), "earlier merge " + std::to_string(s));
    }
    // Four earlier files plus the new one, which had to take a name with the suffix _2.
    ASSERT_EQ(merged_names().size(), 5u);
    EXPECT_NE(log().back().find("_2.xlsx"), std::string::npos) << log().back();
    EXPECT_FALSE(fs::exists(out() / "export.xlsx"));
}

TEST_F(MergeTest, AMergedWorkbookThatCannotBeWrittenIsAnErrorLineAndKeepsTheParts) {
    xlsx::write_table({{"A"}, {{"1"}}}, out() / "export.xlsx");
    auto s = config::settings();
    // The output folder now points at a regular file, so creating a workbook inside it fails.
    // out() still gives the real folder, because folder_ was copied when the fixture was built.
    s.FOLDER_DOWNLOAD = out() / "export.xlsx";  // not a folder
    config::install_settings(s);
    gabungkan_hasil_download({out() / "export.xlsx"}, "");
    ASSERT_EQ(log().size(), 2u);
    EXPECT_EQ(log()[1].rfind("ERR Error Merge: ", 0), 0u) << log()[1];
    // The part may be deleted only once its rows are stored elsewhere, so a failed write has to
    // leave it in place.
    EXPECT_TRUE(fs::exists(out() / "export.xlsx"));
}

}  // namespace
}  // namespace pellum::portal
