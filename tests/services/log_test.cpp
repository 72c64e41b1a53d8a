/*
 * Pins the log's line format, its level words, and what one catat_log call sends to the console,
 * the callback and the file. Tests read the file back as raw bytes, cut it at CR LF with
 * crlf_lines and take each line apart with message_of. The callback is process-wide, so the Log
 * fixture clears it after each test.
 */
#include "services/log.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <sstream>
#include <thread>

#include "test_settings.h"

namespace pellum::services {
namespace {

// Splits at CR LF pairs, so a lone CR or LF stays inside its line where the caller can find it.
// "a\r\nb\r\n" gives a and b and leaves start at 6, the size; an unfinished last line leaves start
// short of the size and fails the check.
std::vector<std::string> crlf_lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t pos; (pos = bytes.find("\r\n", start)) != std::string::npos; start = pos + 2)
        lines.push_back(bytes.substr(start, pos - start));
    EXPECT_EQ(start, bytes.size()) << "the file must end with CR LF";
    return lines;
}

// The message of "[HH:MM:SS] [level] message", or none when the line has another shape.
std::optional<std::string> message_of(const std::string& line, const std::string& level) {
    // A 0 in the shape stands for any digit and every other character must match exactly, so
    // "[09:05:07] [" fits. Ranges are not checked: hour 99 fits too.
    const std::string shape = "[00:00:00] [";
    if (line.size() < shape.size()) return std::nullopt;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        // isdigit is undefined for negative values other than EOF, which a plain char above 0x7F
        // can be, hence the cast.
        const bool digit = shape[i] == '0';
        if (digit ? !std::isdigit(static_cast<unsigned char>(line[i])) : line[i] != shape[i]) return std::nullopt;
    }
    const std::string rest = line.substr(shape.size());
    // rfind from position 0 is a prefix test. With level INFO, "INFO] pesan" passes and yields
    // "pesan"; the 2 below skips the bracket and the space.
    if (rest.rfind(level + "] ", 0) != 0) return std::nullopt;
    return rest.substr(level.size() + 2);
}

class Log : public ::testing::Test {
protected:
    // Callbacks set in the test bodies capture locals by reference, so none may stay installed
    // once the test is over.
    void TearDown() override { set_log_stream_callback(nullptr); }
    std::string log_bytes() { return test::read_file(settings_.settings().PATH_FULL_LOG); }
    test::TestSettings settings_;
};

TEST(LogLine, HasTimeLevelAndMessage) {
    EXPECT_EQ(format_log_line(9, 5, 7, "WAIT", "Menunggu"), "[09:05:07] [WAIT] Menunggu");
    EXPECT_EQ(format_log_line(23, 59, 59, "", "x"), "[23:59:59] [] x");
}

// The words in the line and at the callback can differ: an empty level leaves empty brackets in
// the line, while the callback receives INFO.
struct LevelCase {
    std::string passed;
    std::string in_line;
    std::string to_callback;
};

class LevelWords : public Log, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelWords, StandAsPassedAndReachTheCallbackUpperCased) {
    const auto& c = GetParam();
    std::string line, level;
    set_log_stream_callback([&](const std::string& l, const std::string& lv) {
        line = l;
        level = lv;
    });
    catat_log("pesan", c.passed);
    EXPECT_EQ(message_of(line, c.in_line), "pesan") << line;
    EXPECT_EQ(level, c.to_callback);
}

INSTANTIATE_TEST_SUITE_P(Table, LevelWords,
                         ::testing::Values(LevelCase{"info", "info", "INFO"}, LevelCase{"", "", "INFO"},
                                           LevelCase{"SUCCESS", "SUCCESS", "SUCCESS"},
                                           LevelCase{"Warn", "Warn", "WARN"}));

TEST_F(Log, DefaultLevelIsInfo) {
    testing::internal::CaptureStdout();
    catat_log("tanpa level");
    const auto out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("] [INFO] tanpa level\n"), std::string::npos) << out;
}

TEST_F(Log, EightThreadsLeaveEveryLineWholeWithCrLf) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 500; ++i) catat_log("thread " + std::to_string(t) + " line " + std::to_string(i));
        });
    for (auto& th : threads) th.join();
    const auto lines = crlf_lines(log_bytes());
    // 8 threads with 500 entries each make 4000 lines. Each pair of thread and entry number is a
    // distinct message, so 4000 different messages in the set mean that none was lost, doubled or
    // mixed with another.
    ASSERT_EQ(lines.size(), 4000u);
    std::set<std::string> seen;
    for (const auto& l : lines) {
        const auto message = message_of(l, "INFO");
        ASSERT_TRUE(message && message->rfind("thread ", 0) == 0) << l;
        seen.insert(*message);
    }
    EXPECT_EQ(seen.size(), 4000u);
}

// The raw text that is logged, and the same text as it must stand in the line, with control
// characters turned into visible pictures.
struct HostileText {
    std::string message;
    std::string written;
};

class OneEntryOneLine : public Log, public ::testing::WithParamInterface<HostileText> {};

// A PDF's or an archive entry's name with a forged entry in it stays inside its own line,
// the same on the console, in the callback and in the file.
TEST_P(OneEntryOneLine, WhateverTheMessageHolds) {
    const auto& c = GetParam();
    std::string received;
    // Appends instead of assigning, so a second call for the same entry would show up as extra
    // text.
    set_log_stream_callback([&](const std::string& l, const std::string&) { received += l; });
    testing::internal::CaptureStdout();
    catat_log(c.message, "OK");
    const auto console = testing::internal::GetCapturedStdout();

    const auto lines = crlf_lines(log_bytes());
    ASSERT_EQ(lines.size(), 1u) << log_bytes();
    EXPECT_EQ(message_of(lines[0], "OK"), c.written);
    EXPECT_EQ(lines[0].find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(received, lines[0]);
    EXPECT_EQ(console, lines[0] + "\n");
}

// CR and LF get one picture each, while next-line, the Unicode line and paragraph separators and a
// C1 control share one. The case with a zero byte passes its length, 19, because a plain literal
// would end at that byte. The last case shows that text already holding a picture passes through
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Table, OneEntryOneLine,
    ::testing::Values(HostileText{"faktur.pdf\n[09:00:00] [SUCCESS] palsu", "faktur.pdf␊[09:00:00] [SUCCESS] palsu"},
                      HostileText{"satu\r\ndua\rtiga", "satu␍␊dua␍tiga"},
                      HostileText{std::string("nul\0tab\tesc\x1b[2Jdel\x7f", 19), "nul␀tab␉esc␛[2Jdel␡"},
                      HostileText{"nel\u0085ls\u2028ps\u2029c1\u009b", "nel␤ls␤ps␤c1␤"},
                      HostileText{"Ringkasan ✅ — ␊ tetap", "Ringkasan ✅ — ␊ tetap"}));

TEST_F(Log, AThrowingCallbackDoesNotStopTheFileWrite) {
    set_log_stream_callback([](const std::string&, const std::string&) { throw std::runtime_error("page gone"); });
    testing::internal::CaptureStdout();
    EXPECT_NO_THROW(catat_log("tetap tercatat"));
    const auto out = testing::internal::GetCapturedStdout();
    // That marker belongs to a failed file write, so a throwing callback must not produce it.
    EXPECT_EQ(out.find("ERR_LOG_SYSTEM"), std::string::npos);
    EXPECT_NE(log_bytes().find("tetap tercatat\r\n"), std::string::npos);
}

TEST_F(Log, AFolderWhereTheFileShouldBeGivesOneConsoleLineThenRecovers) {
    const auto& path = settings_.settings().PATH_FULL_LOG;
    // A folder at the file's own path makes opening it for writing fail.
    std::filesystem::create_directories(path);
    testing::internal::CaptureStdout();
    EXPECT_NO_THROW(catat_log("hilang"));
    const auto out = testing::internal::GetCapturedStdout();
    std::istringstream lines(out);
    std::string line;
    int errors = 0;
    while (std::getline(lines, line))
        if (line.rfind("[ERR_LOG_SYSTEM] Gagal tulis file: ", 0) == 0) ++errors;
    EXPECT_EQ(errors, 1) << out;

    // The folder is empty, so remove succeeds. The next entry is written normally, but the one
    // lost meanwhile is not replayed.
    std::filesystem::remove(path);
    catat_log("kembali");
    const auto bytes = log_bytes();
    EXPECT_EQ(bytes.find("hilang"), std::string::npos);
    EXPECT_NE(bytes.find("[INFO] kembali\r\n"), std::string::npos);
}

TEST_F(Log, RecreatesADeletedDataFolder) {
    catat_log("pertama");
    // Takes the folder away between two entries, so the second write must create it again and not
    // rely on the first having done so.
    std::filesystem::remove_all(settings_.settings().APP_DATA_DIR);
    catat_log("kedua");
    const auto bytes = log_bytes();
    EXPECT_EQ(bytes.find("pertama"), std::string::npos);
    EXPECT_NE(bytes.find("kedua"), std::string::npos);
}

TEST_F(Log, IsUtf8WithoutByteOrderMark) {
    catat_log("Ringkasan ✅ Berhasil — 1721-A1", "DONE");
    const auto bytes = log_bytes();
    EXPECT_NE(bytes.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(bytes.find("Ringkasan ✅ Berhasil — 1721-A1\r\n"), std::string::npos);
}

}  // namespace
}  // namespace pellum::services
