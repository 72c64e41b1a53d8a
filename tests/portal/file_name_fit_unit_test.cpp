/*
 * Checks fit_stem, which shortens a file name's stem until name and path fit the platform's
 * limits, and text_holds_record, which looks for a record number in text. The limits are passed
 * in, so Linux and Windows rules are both tested on one machine. Names are measured in bytes for
 * Linux and in UTF-16 units for Windows, and the helpers below count and validate UTF-8
 * independently of the code under test. The record number has to survive the shortening.
 */
#include "portal/file_name_fit.h"

#include <gtest/gtest.h>

#include <limits>

#include "portal/download_ledger.h"

namespace pellum::portal {
namespace {

// Stands for "no limit": the largest size_t, so a comparison against it holds for whatever length
// is measured.
constexpr auto any = std::numeric_limits<std::size_t>::max();
// Linux limits bytes, 255 for a name and 4095 for a path, which leaves room for the terminating
// zero in 4096.
constexpr platform::PathLimits linux_limits{255, any, 4095, any};
// Windows limits UTF-16 units, 255 for a name and 259 for a path, again one less than the classic
// 260 because of the terminating zero.
constexpr platform::PathLimits windows_limits{any, 255, any, 259};

std::string repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// Code points of a UTF-8 text, in UTF-16 units.
std::size_t utf16_units(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s) {
        // Continuation bytes (10xxxxxx) add nothing. A lead byte from 0xF0 starts a 4-byte
        // character, which needs a surrogate pair and so counts 2; other lead bytes count 1.
        if ((c & 0xC0) != 0x80) n += c >= 0xF0 ? 2 : 1;
    }
    return n;
}

// Walks from lead byte to lead byte and checks that the promised continuation bytes follow, which
// is what a cut in the middle of a character would break.
bool valid_utf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
        // Length 0 means a continuation byte stands where a character should start; the second
        // condition catches a last character that was cut short.
        if (len == 0 || i + len > s.size()) return false;
        for (std::size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += len;
    }
    return true;
}

TEST(FitStem, AShortNameStaysAsItIs) {
    const std::string stem = "Maret - 2024 - PT SUMBER MAKMUR ABADI - 01024030000254115";
    EXPECT_EQ(fit_stem("/home/u/Downloads/Pellum_by_Dravo_Hasil", stem, "01024030000254115", ".pdf", linux_limits),
              stem);
    EXPECT_EQ(fit_stem("C:\\Users\\u\\Downloads\\Pellum_by_Dravo_Hasil", stem, "01024030000254115", ".pdf",
                       windows_limits),
              stem);
}

TEST(FitStem, ALongNameLosesTheEndOfItsLongestPartAndKeepsTheStartAndTheRecordNumber) {
    const std::string number = "01024030000254115";
    const std::string folder_linux = "/home/u/Downloads/Pellum_by_Dravo_Hasil";
    const std::string folder_windows = "C:\\Users\\u\\Downloads\\Pellum_by_Dravo_Hasil";
    struct Case {
        const char* name;
        std::string folder;
        platform::PathLimits limits;
        std::string stem;
        std::string record;
        std::string tail;
        std::string starts;
        std::string ends;
    };
    // 3 + 30 * 14 = 423 characters, more than a whole name may have on either platform.
    const std::string name = "PT " + repeat("SUMBER MAKMUR ", 30);
    // One piece is 11 bytes but 5 UTF-16 units, so 60 of them make 660 bytes or 300 units. Both
    // exceed 255, and the two ways of counting lead to different cuts.
    const std::string wide = "CV " + repeat("\xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80", 60);  // 3- and 4-byte characters
    const Case cases[] = {
        {"record at the end, Linux", folder_linux, linux_limits, "Maret - 2024 - " + name + " - " + number, number,
         ".pdf", "Maret - 2024 - PT SUMBER MAKMUR", " - " + number},
        {"record in the middle, Linux", folder_linux, linux_limits, "Maret 2024 - " + number + " - " + name, number,
         ".pdf", "Maret 2024 - " + number + " - PT SUMBER", ""},
        {"whole path on Windows", folder_windows, windows_limits, "Maret - 2024 - " + name + " - " + number, number,
         ".pdf", "Maret - 2024 - PT SUMBER", " - " + number},
        {"clash suffix, Linux", folder_linux, linux_limits, "Maret 2024 - " + number + " - " + name, number,
         "_1767225600_12.pdf", "Maret 2024 - " + number + " - PT", ""},
        {"multi-byte name, Linux", folder_linux, linux_limits, "Maret 2024 - " + number + " - " + wide, number,
         ".pdf", "Maret 2024 - " + number + " - CV ", ""},
        {"multi-byte name, Windows", folder_windows, windows_limits, "Maret 2024 - " + number + " - " + wide, number,
         ".pdf", "Maret 2024 - " + number + " - CV ", ""},
        {"four parts, the name last", folder_linux, linux_limits,
         "Maret 2024 - " + number + " - NORMAL - " + name, number, ".pdf", "Maret 2024 - " + number + " - NORMAL - PT",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string fitted = fit_stem(c.folder, c.stem, c.record, c.tail, c.limits);
        const std::string file = fitted + c.tail;
        EXPECT_TRUE(fitted.starts_with(c.starts)) << fitted;
        EXPECT_TRUE(fitted.ends_with(c.ends)) << fitted;
        EXPECT_NE(fitted.find(c.record), std::string::npos) << fitted;
        EXPECT_TRUE(valid_utf8(fitted)) << fitted;
        // A cut can fall right after a word, so the blank left at the end has to be trimmed too.
        EXPECT_FALSE(fitted.ends_with(" ")) << fitted;
        EXPECT_LE(file.size(), c.limits.name_bytes);
        EXPECT_LE(utf16_units(file), c.limits.name_utf16);
        // The 1 is the separator between folder and file. Limits set to "any" hold trivially, so
        // the same four checks serve both platforms.
        EXPECT_LE(c.folder.size() + 1 + file.size(), c.limits.path_bytes);
        EXPECT_LE(utf16_units(c.folder) + 1 + utf16_units(file), c.limits.path_utf16);
        // Not shorter than it has to be: within one character of the limit that binds.
        const bool windows = c.limits.path_utf16 != any;
        // On Windows the path binds first: the folder has 42 units, and 259 - 42 - 1 leaves 216
        // for the file name, less than 255.
        const std::size_t used = windows ? utf16_units(c.folder) + 1 + utf16_units(file) : file.size();
        // At most 3 units may stay unused, since a 4-byte character that no longer fits can leave
        // that many. On Linux the file name therefore has at least 252 bytes.
        EXPECT_GT(used + 4, windows ? c.limits.path_utf16 : c.limits.name_bytes) << fitted;
    }
}

TEST(FitStem, APathWithNoRoomLeftKeepsTheRecordNumber) {
    // The folder takes 243 units and the separator 1, so 15 remain; ".pdf" uses 4, leaving 11 for
    // a stem that must still hold the 7 characters of the record.
    const std::string folder = "C:\\" + std::string(240, 'f');
    const std::string fitted = fit_stem(folder, "Maret 2024 - 2501ABC - PT PANJANG SEKALI", "2501ABC", ".pdf",
                                        windows_limits);
    EXPECT_NE(fitted.find("2501ABC"), std::string::npos) << fitted;
    EXPECT_LE(folder.size() + 1 + fitted.size() + 4, 259u) << fitted;
}

TEST(FitStem, InADeepFolderTheWholePathLimitDecidesAndCountsTheSeparator) {
    // Deep enough that the path, not the name, binds on Linux.
    const std::string folder = "/home/u" + repeat("/folder_nested", 277);
    ASSERT_GT(folder.size() + 1 + 255, linux_limits.path_bytes);
    const std::string number = "01024030000254115";
    // This stem has 236 bytes, 240 with ".pdf", so the name limit alone would leave it whole; the
    // path limit forces the cut to 205.
    const std::string stem = "Maret 2024 - " + number + " - PT " + repeat("X", 200);
    const std::string fitted = fit_stem(folder, stem, number, ".pdf", linux_limits);
    EXPECT_NE(fitted.find(number), std::string::npos) << fitted;
    // Exactly full: the folder, its separator and the file name.
    EXPECT_EQ(folder.size() + 1 + fitted.size() + 4, linux_limits.path_bytes) << fitted;
}

// A longer number that merely contains the record does not count, whether the extra character
// stands before or after it. Runs of blanks and line breaks match a single blank, and an empty
// record is not held by a text.
TEST(TextHoldsRecord, FindsTheRecordNumberOnlyAsAWholeWord) {
    // Dots and dashes inside a number do not matter, but its digits do: 010.240-30.00025411 has 16
    // digits and so does not match the 17 of 01024030000254115, while 010.240-30.000254115 does.
    const struct {
        const char* text;
        const char* record;
        bool held;
    } cases[] = {
        {"NOMOR : 2501ABC01\nMASA PAJAK : Maret 2024", "2501ABC01", true},
        {"Nomor Faktur: 010.002-24.12345678", "010.002-24.12345678", true},
        {"NOMOR : 2501ABC012", "2501ABC01", false},
        {"NOMOR : 92501ABC01", "2501ABC01", false},
        {"NAMA : PT  BINA\n KARYA", "PT BINA KARYA", true},
        {"NOMOR : 2501ABC01", "", false},
        {"Kode dan Nomor Seri Faktur Pajak : 010.240-30.00025411", "01024030000254115", false},
        {"Kode dan Nomor Seri Faktur Pajak : 010.240-30.00025411", "01024030.00025411", true},
        {"Nomor: 010.240-30.000254115", "01024030000254115", true},
        {"Nomor: 010.240-30000254115", "01024030000254115", true},
        {"", "2501ABC01", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(text_holds_record(c.text, c.record), c.held);
    }
}

}  // namespace
}  // namespace pellum::portal
