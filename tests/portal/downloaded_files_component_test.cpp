/*
 * Checks how downloaded PDFs are cleaned up after and renamed for the row whose click asked for
 * them, with threads or direct writes playing the browser. A typical test takes a snapshot of the
 * folder, lets a file appear, then calls the wait with that snapshot, a name stem, a time limit
 * and sometimes a record number to look for in the PDF's text. The code under test remembers rows
 * whose wait timed out, so one call's outcome changes how a later call on the same folder assigns
 * files. The order of snapshot, download and wait is therefore part of each scenario.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/clock.h"
#include "platform/seam.h"
#include "pdf/page_text.h"
#include "portal/downloaded_files.h"
#include "slip_pdf.h"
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
        {"baris\nbaru\tdan\x7f", "baris baru dan"},
        {"PT A\r\n\t\nB \n C\n", "PT A B   C"},
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(in.value_or("<none>"));
        EXPECT_EQ(bersihkan_nama_file(in), out);
    }
}

void write(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// Moves the modification time back, so a file can look old without the test having to wait.
void age(const fs::path& file, std::chrono::seconds by) {
    fs::last_write_time(file, fs::file_time_type::clock::now() - by);
}

// A file goes only if it has a partial download's ending, is not recent and is not open for
// writing; each kept file fails one of these conditions. "Keep.TMP.txt" shows that the ending
// counts, not a match somewhere inside the name.
TEST(HapusFileSampah, DeletesOnlyPartialDownloadsNobodyIsWriting) {
    test::TempFolder dir;
    for (const char* name : {"a.tmp", "b.pdf.crdownload", "keep.pdf", "keep.xlsx", "Keep.TMP.txt", "fresh.crdownload",
                             "held.crdownload"}) {
        write(dir / name, "x");
        // Ageing the others by a minute leaves recency as the one reason why fresh.crdownload
        // survives.
        if (std::string(name) != "fresh.crdownload") age(dir / name, 60s);
    }
    // Append mode does not truncate and nothing is written, so the file still looks a minute old
    // and is kept because it is open. The stream has to stay in scope until after the call.
    std::ofstream still_writing(dir / "held.crdownload", std::ios::app);  // a download in progress
    hapus_file_sampah(dir.path());
    EXPECT_FALSE(fs::exists(dir / "a.tmp"));
    EXPECT_FALSE(fs::exists(dir / "b.pdf.crdownload"));
    for (const char* kept : {"keep.pdf", "keep.xlsx", "Keep.TMP.txt", "fresh.crdownload", "held.crdownload"}) {
        EXPECT_TRUE(fs::exists(dir / kept)) << kept;
    }
    // A folder that does not exist must be tolerated: an exception here would fail the test.
    hapus_file_sampah(dir / "no-such-folder");
}

// Download waits on a clock fifty times faster than real time: 1 s pauses take 20 ms.
class TungguFileBaru : public ::testing::Test {
protected:
    // Joining in the destructor body keeps dir_ alive until the last writer has finished, and
    // destroying an unjoined std::thread would terminate the program. A test that joins early must
    // also clear writers_, because joining a thread twice throws.
    ~TungguFileBaru() override {
        for (auto& t : writers_) t.join();
    }
    // Writes a file after `after` of real time, as the browser would.
    void later(std::chrono::milliseconds after, std::function<void()> step) {
        // The delay is real time, not the scaled clock's: 30 ms here is 1.5 s as the code under
        // test counts it.
        writers_.emplace_back([after, step = std::move(step)] {
            std::this_thread::sleep_for(after);
            step();
        });
    }
    // Sorted because directory iteration has no specified order, so tests can compare the whole
    // folder with a fixed list.
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_.path())) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    test::TempFolder dir_;
    // A limit given to the wait in seconds shrinks by this factor: 5 s lasts about 100 ms of real
    // time, 60 s about 1.2 s.
    platform::Override<platform::Clock> clock_{std::make_shared<platform::ScaledClock>(0.02)};
    std::vector<std::thread> writers_;
};

// Neither the partial nor the still empty PDF may be taken; the wait has to go on until the file
// has content. The upper-case ending shows that the extension is matched without regard to case,
// and the result gets a lower-case one.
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

// An existing file with the wanted name belongs to the user, so the download gets the stem, an
// underscore and the time in whole seconds since the epoch.
TEST_F(TungguFileBaru, ANameClashGetsTheTimeStampedNameAndOverwritesNothing) {
    write(dir_ / "X.pdf", "milik pengguna");
    const FolderSnapshot before = ambil_snapshot_folder(dir_.path());
    later(30ms, [&] { write(dir_ / "download.pdf", "baru"); });
    const long long start = std::chrono::duration_cast<std::chrono::seconds>(
                                std::chrono::system_clock::now().time_since_epoch()).count();
    const auto [ok, name] = tunggu_file_baru_dan_rename(dir_.path(), before, "X");
    ASSERT_TRUE(ok);
    ASSERT_EQ(name.rfind("X_", 0), 0u) << name;
    // Cuts two characters of "X_" and four of ".pdf": "X_1700000000.pdf" has 16 characters, so
    // substr(2, 10) leaves the ten digits.
    const long long stamp = std::stoll(name.substr(2, name.size() - 6));
    EXPECT_GE(stamp, start);
    EXPECT_LE(stamp, start + 5);
    EXPECT_EQ(test::read_file(dir_ / "X.pdf"), "milik pengguna");
    EXPECT_EQ(test::read_file(dir_ / name), "baru");
}

// Neither a PDF from before the snapshot nor a new file of another type ends the wait, and a
// timeout leaves both under their own names.
TEST_F(TungguFileBaru, TimesOutOnFilesThatAreNotTheClicksPdf) {
    write(dir_ / "before.pdf", "sudah ada");
    const FolderSnapshot before = ambil_snapshot_folder(dir_.path());
    later(30ms, [&] { write(dir_ / "export.xlsx", "wb"); });
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(tunggu_file_baru_dan_rename(dir_.path(), before, "S", 5), std::make_pair(false, std::string("Timeout")));
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 2s);
    EXPECT_EQ(names(), (std::vector<std::string>{"before.pdf", "export.xlsx"}));

    // Against an empty snapshot before.pdf would count as new, but a limit of zero gives up
    // without renaming it.
    EXPECT_EQ(tunggu_file_baru_dan_rename(dir_.path(), {}, "S", 0), std::make_pair(false, std::string("Timeout")));
    EXPECT_EQ(names(), (std::vector<std::string>{"before.pdf", "export.xlsx"}));
}

// A slip PDF whose text holds `record`, landing in the folder whole, as the
// browser renames its finished download.
void land_pdf(const fs::path& file, const std::string& record) {
    // Building the PDF in another folder and renaming it means a wait running at the same time
    // never sees it half written. The rename needs both temporary folders on one file system,
    // since std::filesystem::rename does not copy across them.
    test::TempFolder staging;
    test::write_pdf(staging / "x.pdf", {{{{40, "BUKTI PEMOTONGAN"}}, {{40, "NOMOR : " + record}}}});
    fs::rename(staging / "x.pdf", file);
}

// Row A times out without a trace in the folder but stays owed a file, together with its record
// number. When two PDFs then arrive during row B's wait, the number in the text decides which name
// each one gets.
TEST_F(TungguFileBaru, ALatePdfTakesTheNameOfTheRowThatAskedForItAndTheNextRowsTheirOwn) {
    // Row A's download starts only after its wait has given up: nothing at all in the folder meanwhile.
    FolderSnapshot snapshot = ambil_snapshot_folder(dir_.path());
    EXPECT_EQ(tunggu_file_baru_dan_rename(dir_.path(), snapshot, "Maret - A", 2, "01024030000111657").second,
              "Timeout");

    // During row B's wait A's PDF lands first, then B's own: the text tells them apart.
    snapshot = ambil_snapshot_folder(dir_.path());
    // On the scaled clock A's file lands at 1.5 s and B's at 6 s, both well inside B's 20 s, so
    // the wait must pass over the first PDF and keep looking.
    later(30ms, [&] { land_pdf(dir_ / "faktur.pdf", "01024030000111657"); });
    later(120ms, [&] { land_pdf(dir_ / "faktur (1).pdf", "01024030000254115"); });
    EXPECT_EQ(tunggu_file_baru_dan_rename(dir_.path(), snapshot, "Maret - B", 20, "01024030000254115"),
              std::make_pair(true, std::string("Maret - B.pdf")));
    for (auto& t : writers_) t.join();
    writers_.clear();
    // Nothing but row B's wait has run since A's PDF landed, so that wait itself must have named
    // it.
    EXPECT_TRUE(fs::exists(dir_ / "Maret - A.pdf"));

    // Row C's file is C's.
    snapshot = ambil_snapshot_folder(dir_.path());
    later(30ms, [&] { land_pdf(dir_ / "faktur (2).pdf", "01024030000333333"); });
    EXPECT_EQ(tunggu_file_baru_dan_rename(dir_.path(), snapshot, "Maret - C", 20, "01024030000333333"),
              std::make_pair(true, std::string("Maret - C.pdf")));
    EXPECT_EQ(names(), (std::vector<std::string>{"Maret - A.pdf", "Maret - B.pdf", "Maret - C.pdf"}));
    // Compares contents as well as names, since swapped files would still give the expected folder
    // listing. The short numbers are the last six digits of each row's record.
    for (const auto& [name, record] : {std::pair{"Maret - A.pdf", "111657"}, {"Maret - B.pdf", "254115"},
                                       {"Maret - C.pdf", "333333"}}) {
        EXPECT_NE(test::read_file(dir_ / name).size(), 0u);
        const auto text = pdf::read_page_texts(dir_ / name).at(0);
        EXPECT_NE(text.find(record), std::string::npos) << name << ": " << text;
    }
}

// With row A still owed a file, a PDF without readable text could be A's or B's. Guessing could
// put one row's document under another's name, so the file keeps its name and row B gets
// kFileTidakPasti.
TEST_F(TungguFileBaru, APdfWhoseTextNamesNeitherRowKeepsTheBrowsersNameAndFailsTheRow) {
    FolderSnapshot snapshot = ambil_snapshot_folder(dir_.path());
    EXPECT_EQ(tunggu_file_baru_dan_rename(dir_.path(), snapshot, "A", 10, "111").second, "Timeout");
    snapshot = ambil_snapshot_folder(dir_.path());
    later(30ms, [&] { write(dir_ / "doc.pdf", "no text to read"); });
    EXPECT_EQ(tunggu_file_baru_dan_rename(dir_.path(), snapshot, "B", 3, "222").second, kFileTidakPasti);
    for (auto& t : writers_) t.join();
    writers_.clear();

    // A second such file: both rows have had theirs, whichever is whose, so row C's
    // file is C's even without a text.
    snapshot = ambil_snapshot_folder(dir_.path());
    later(30ms, [&] { write(dir_ / "doc (1).pdf", "no text either"); });
    // Row A's 10 s wait keeps it owed for 30 s, and B's two waits add at most 8 s, so the doubt
    // still holds here.
    EXPECT_EQ(tunggu_file_baru_dan_rename(dir_.path(), snapshot, "B", 5, "222").second, kFileTidakPasti);
    for (auto& t : writers_) t.join();
    writers_.clear();
    snapshot = ambil_snapshot_folder(dir_.path());
    later(30ms, [&] { write(dir_ / "doc (2).pdf", "c"); });
    // Two unplaced files now stand against the two rows that could own them, so no earlier claim
    // is left and C's file is accepted without its record being found.
    EXPECT_EQ(tunggu_file_baru_dan_rename(dir_.path(), snapshot, "C", 10, "333"), std::make_pair(true, std::string("C.pdf")));
    EXPECT_EQ(names(), (std::vector<std::string>{"C.pdf", "doc (1).pdf", "doc.pdf"}));
    // Nobody's files, for a recap to leave out; one the user has moved away is none.
    fs::remove(dir_ / "doc (1).pdf");
    // The set holds the unplaced files that still exist: the deleted one drops out, and C.pdf was
    // never in it because it found its row.
    EXPECT_EQ(unduhan_tak_tertempatkan(dir_.path()), std::set<fs::path>{dir_ / "doc.pdf"});
}

// A timed-out click keeps its claim for three times its own limit. After that a file without
// readable text is no longer in doubt and goes to the row now waiting.
TEST_F(TungguFileBaru, AClickThatShowedNoDownloadForThreeOfItsWaitsIsNoLongerOwed) {
    FolderSnapshot snapshot = ambil_snapshot_folder(dir_.path());
    EXPECT_EQ(tunggu_file_baru_dan_rename(dir_.path(), snapshot, "A", 2, "111").second, "Timeout");
    std::this_thread::sleep_for(150ms);  // 7.5 s on the test's clock: over three waits of 2 s
    snapshot = ambil_snapshot_folder(dir_.path());
    later(30ms, [&] { write(dir_ / "doc.pdf", "no text to read"); });
    EXPECT_EQ(tunggu_file_baru_dan_rename(dir_.path(), snapshot, "B", 10, "222"),
              std::make_pair(true, std::string("B.pdf")));
}

// No record numbers are passed, so the link is the partial's name: doc.pdf.crdownload was seen in
// A's wait, which makes doc.pdf A's even though it lands during B's.
TEST_F(TungguFileBaru, ADownloadThatFinishesAfterItsWaitIsNamedForItsRowByItsPartial) {
    // Row A's partial shows during its wait; the file behind it lands during row B's.
    FolderSnapshot snapshot = ambil_snapshot_folder(dir_.path());
    later(20ms, [&] { write(dir_ / "doc.pdf.crdownload", "o"); });
    // The partial appears after 20 ms and this wait lasts about 60 ms, so it is seen before the
    // time runs out.
    EXPECT_EQ(tunggu_file_baru_dan_rename(dir_.path(), snapshot, "A", 3).second, "Timeout");

    snapshot = ambil_snapshot_folder(dir_.path());
    later(30ms, [&] {
        write(dir_ / "doc.pdf.crdownload", "one");
        fs::rename(dir_ / "doc.pdf.crdownload", dir_ / "doc.pdf");
    });
    later(90ms, [&] { write(dir_ / "doc (1).pdf", "two"); });
    EXPECT_EQ(tunggu_file_baru_dan_rename(dir_.path(), snapshot, "B", 10), std::make_pair(true, std::string("B.pdf")));
    for (auto& t : writers_) t.join();
    writers_.clear();
    // A's file is named when the next row looks, if it has not been already.
    beri_nama_unduhan_terlambat(dir_.path());
    // Holds whether B's wait or the explicit call above gave A's file its name.
    EXPECT_EQ(names(), (std::vector<std::string>{"A.pdf", "B.pdf"}));
    EXPECT_EQ(test::read_file(dir_ / "A.pdf"), "one");
    EXPECT_EQ(test::read_file(dir_ / "B.pdf"), "two");
}

// The finished file is already in B's snapshot, so it cannot count as B's new download; the
// partial seen earlier gives it to A.
TEST_F(TungguFileBaru, ALateFileThatLandsBeforeTheNextRowLooksIsNamedForItsRow) {
    FolderSnapshot snapshot = ambil_snapshot_folder(dir_.path());
    later(20ms, [&] { write(dir_ / "late-A.pdf.crdownload", "a"); });
    EXPECT_EQ(tunggu_file_baru_dan_rename(dir_.path(), snapshot, "A", 2).second, "Timeout");
    // Makes sure the partial exists before it is renamed below; without the join the rename could
    // race the writer.
    for (auto& t : writers_) t.join();
    writers_.clear();
    // A's download finishes before row B's snapshot: it is not B's, it is A's.
    fs::rename(dir_ / "late-A.pdf.crdownload", dir_ / "late-A.pdf");
    snapshot = ambil_snapshot_folder(dir_.path());
    later(30ms, [&] { write(dir_ / "b.pdf", "b"); });
    EXPECT_EQ(tunggu_file_baru_dan_rename(dir_.path(), snapshot, "B", 10), std::make_pair(true, std::string("B.pdf")));
    EXPECT_EQ(test::read_file(dir_ / "B.pdf"), "b");
    EXPECT_EQ(test::read_file(dir_ / "A.pdf"), "a");
    EXPECT_FALSE(fs::exists(dir_ / "late-A.pdf"));
}

// Here A left no partial and the file has no text, so the moment of arrival is the only evidence:
// it was there before B's snapshot, when A was the only row owed one.
TEST_F(TungguFileBaru, AFileThatLandedBeforeTheNextClickIsTheEarlierRowsWithoutReadingIt) {
    // Row A starts no download in its wait.
    FolderSnapshot snapshot = ambil_snapshot_folder(dir_.path());
    EXPECT_EQ(tunggu_file_baru_dan_rename(dir_.path(), snapshot, "A", 10).second, "Timeout");
    // A's file, no text to read, lands before row B's snapshot: only A can own it.
    write(dir_ / "doc.pdf", "a");
    snapshot = ambil_snapshot_folder(dir_.path());
    later(30ms, [&] { write(dir_ / "doc (1).pdf", "b"); });
    EXPECT_EQ(tunggu_file_baru_dan_rename(dir_.path(), snapshot, "B", 10), std::make_pair(true, std::string("B.pdf")));
    EXPECT_EQ(test::read_file(dir_ / "A.pdf"), "a");
    EXPECT_EQ(test::read_file(dir_ / "B.pdf"), "b");
}

// A partial that never finishes ties its claim to that one file, so other new files are free for
// later rows at once.
TEST_F(TungguFileBaru, AStalledPartialHoldsNoLaterRow) {
    FolderSnapshot snapshot = ambil_snapshot_folder(dir_.path());
    later(20ms, [&] { write(dir_ / "macet.pdf.crdownload", "half"); });
    EXPECT_EQ(tunggu_file_baru_dan_rename(dir_.path(), snapshot, "A", 2).second, "Timeout");
    for (const std::string row : {"B", "C", "D"}) {
        SCOPED_TRACE(row);
        for (auto& t : writers_) t.join();
        writers_.clear();
        snapshot = ambil_snapshot_folder(dir_.path());
        // The row is captured by value because the thread may outlive the loop variable: it is
        // joined in the next pass or in the destructor.
        later(30ms, [&, row] { write(dir_ / ("dl-" + row + ".pdf"), row); });
        const auto t0 = std::chrono::steady_clock::now();
        EXPECT_EQ(tunggu_file_baru_dan_rename(dir_.path(), snapshot, row, 60),
                  std::make_pair(true, row + ".pdf"));
        // The full 60 s would take about 1.2 s of real time, so half a second tells a prompt
        // result from one that sat out its limit.
        EXPECT_LT(std::chrono::steady_clock::now() - t0, 500ms);  // not the whole wait
        EXPECT_EQ(test::read_file(dir_ / (row + ".pdf")), row);
    }
    EXPECT_TRUE(fs::exists(dir_ / "macet.pdf.crdownload"));
}

// The earlier timeout and the retry are for the same row, so the old claim must not put the new
// file in doubt. The partial is written after the snapshot and therefore counts as the retry's
// own.
TEST_F(TungguFileBaru, ARetryWhoseOwnDownloadIsStillPartialIsNotHeldByTheFilelessClick) {
    FolderSnapshot snapshot = ambil_snapshot_folder(dir_.path());
    EXPECT_EQ(tunggu_file_baru_dan_rename(dir_.path(), snapshot, "A", 2).second, "Timeout");
    snapshot = ambil_snapshot_folder(dir_.path());
    // The retry's click: its partial is in the folder before the wait begins.
    write(dir_ / "a.pdf.crdownload", "half");
    later(30ms, [&] { std::filesystem::rename(dir_ / "a.pdf.crdownload", dir_ / "a.pdf"); });
    EXPECT_EQ(tunggu_file_baru_dan_rename(dir_.path(), snapshot, "A", 10), std::make_pair(true, std::string("A.pdf")));
}

// The same waits on a clock that moves only when the program pauses: every
// download is in the folder before its row's wait begins.
class TungguFileBaruFakeClock : public TungguFileBaru {
protected:
    // Must be declared before on_fake_, which is initialised from it. The base fixture's scaled
    // clock is set up first, so this override is the later of the two.
    std::shared_ptr<platform::FakeClock> fake_ = std::make_shared<platform::FakeClock>();
    platform::Override<platform::Clock> on_fake_{fake_};
};

// Reads the first page only; at() throws for a PDF without pages, which fails the test.
std::string text_of(const fs::path& file) { return pdf::read_page_texts(file).at(0); }

// Each rename frees "document.pdf" for the next row, so the browser uses the same name three
// times. A name already handled must not be remembered as old, or the second row would wait in
// vain.
TEST_F(TungguFileBaruFakeClock, EveryPdfUnderOneNameIsTakenForItsOwnRow) {
    const std::pair<const char*, const char*> rows[] = {
        {"Maret - A", "01024030000111657"}, {"Maret - B", "01024030000254115"}, {"Maret - C", "01024030000333333"}};
    for (const auto& [stem, record] : rows) {
        SCOPED_TRACE(stem);
        const FolderSnapshot snapshot = ambil_snapshot_folder(dir_.path());
        land_pdf(dir_ / "document.pdf", record);
        EXPECT_EQ(tunggu_file_baru_dan_rename(dir_.path(), snapshot, stem, 60, record),
                  std::make_pair(true, std::string(stem) + ".pdf"));
    }
    EXPECT_EQ(names(), (std::vector<std::string>{"Maret - A.pdf", "Maret - B.pdf", "Maret - C.pdf"}));
    for (const auto& [stem, record] : rows) {
        EXPECT_NE(text_of(dir_ / (std::string(stem) + ".pdf")).find(record), std::string::npos) << stem;
    }
}

// An unanswered click makes later rows need proof by text, but only for a limited time. B's
// partial outlasts B's wait and is named by its record once complete; after three of A's limits, C
// and D need no proof.
TEST_F(TungguFileBaruFakeClock, AClickThatNeverDownloadsHoldsUpNoRowOnceTheClockIsPastItsWaits) {
    // Row A's click starts no download at all.
    FolderSnapshot snapshot = ambil_snapshot_folder(dir_.path());
    EXPECT_EQ(tunggu_file_baru_dan_rename(dir_.path(), snapshot, "A", 60).second, "Timeout");
    // Row B's download shows while A may still be owed one; it is B's by its text.
    snapshot = ambil_snapshot_folder(dir_.path());
    land_pdf(dir_ / "document.pdf.crdownload", "02B");
    EXPECT_EQ(tunggu_file_baru_dan_rename(dir_.path(), snapshot, "B", 60, "02B").second, "Timeout");
    fs::rename(dir_ / "document.pdf.crdownload", dir_ / "document.pdf");
    beri_nama_unduhan_terlambat(dir_.path());
    ASSERT_TRUE(fs::exists(dir_ / "B.pdf"));

    // Past three of A's waits: rows C and D take their files, texts or none.
    fake_->advance(std::chrono::seconds(3 * 60));
    for (const std::string row : {"C", "D"}) {
        SCOPED_TRACE(row);
        snapshot = ambil_snapshot_folder(dir_.path());
        write(dir_ / ("doc-" + row + ".pdf"), row);
        // The file holds just the row's letter, so the record "04C" or "04D" cannot be found in
        // it; it is accepted because no older claim is open any more.
        EXPECT_EQ(tunggu_file_baru_dan_rename(dir_.path(), snapshot, row, 60, "04" + row),
                  std::make_pair(true, row + ".pdf"));
        EXPECT_EQ(test::read_file(dir_ / (row + ".pdf")), row);
    }
    EXPECT_EQ(names(), (std::vector<std::string>{"B.pdf", "C.pdf", "D.pdf"}));
}

// The record in the text shows the late file to be a second copy of an invoice A already has. It
// must not go to B, and the final listing shows that it is removed, not kept under a time-stamped
// name.
TEST_F(TungguFileBaruFakeClock, ALateCopyOfARowsPdfIsNeitherTheNextRowsNorLeftBehind) {
    // Row A's first click is slow; its retry brings A's invoice.
    FolderSnapshot snapshot = ambil_snapshot_folder(dir_.path());
    EXPECT_EQ(tunggu_file_baru_dan_rename(dir_.path(), snapshot, "A", 60, "04024030000238700").second, "Timeout");
    snapshot = ambil_snapshot_folder(dir_.path());
    land_pdf(dir_ / "document.pdf", "04024030000238700");
    // The retry succeeds, but the first click can still deliver, which is how the copy below comes
    // about.
    EXPECT_TRUE(tunggu_file_baru_dan_rename(dir_.path(), snapshot, "A", 60, "04024030000238700").first);

    // During row B's wait the first click's copy lands before B's own PDF.
    snapshot = ambil_snapshot_folder(dir_.path());
    land_pdf(dir_ / "document (1).pdf", "04024030000238700");
    land_pdf(dir_ / "document (2).pdf", "04024030000512150");
    EXPECT_EQ(tunggu_file_baru_dan_rename(dir_.path(), snapshot, "B", 60, "04024030000512150"),
              std::make_pair(true, std::string("B.pdf")));
    beri_nama_unduhan_terlambat(dir_.path());
    EXPECT_EQ(names(), (std::vector<std::string>{"A.pdf", "B.pdf"}));
    EXPECT_NE(text_of(dir_ / "A.pdf").find("04024030000238700"), std::string::npos);
    EXPECT_NE(text_of(dir_ / "B.pdf").find("04024030000512150"), std::string::npos);
}

// The stem is 13 + 11 + 6 + 300 = 330 characters, 334 with ".pdf", while common file systems allow
// 255 bytes for a name. The cut has to come off the end, so that the period and record at the
// front survive.
TEST_F(TungguFileBaru, ANameTooLongForTheFileSystemIsShortenedAndStillTaken) {
    const std::string record = "2501ABC0001";
    const std::string stem = "Maret 2024 - " + record + " - PT " + std::string(300, 'X');
    const FolderSnapshot before = ambil_snapshot_folder(dir_.path());
    later(30ms, [&] { write(dir_ / "doc.pdf", "isi"); });
    const auto t0 = std::chrono::steady_clock::now();
    const auto [ok, name] = tunggu_file_baru_dan_rename(dir_.path(), before, stem, 60, record);
    ASSERT_TRUE(ok) << name;
    // A rename that kept failing on the long name until the limit would take about 1.2 s, so this
    // bound shows the name was shortened promptly.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 500ms);
    EXPECT_TRUE(name.starts_with("Maret 2024 - " + record + " - PT XXX")) << name;
    EXPECT_TRUE(name.ends_with(".pdf"));
    EXPECT_LE(name.size(), 255u);
    EXPECT_EQ(test::read_file(dir_ / name), "isi");
}

}  // namespace
}  // namespace pellum::portal
