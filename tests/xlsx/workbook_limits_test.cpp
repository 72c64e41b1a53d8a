#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "temp_folder.h"
#include "xlsx/read_error.h"
#include "xlsx/workbook_reader.h"
#include "xlsx_fixture.h"

namespace pellum::xlsx {
namespace {

// Every test here reads within this much address space, far below what a
// document of the whole XML would take.
constexpr rlim_t kMemoryLimit = 1ull << 30;

// Runs `body` in a child process held to kMemoryLimit and gives its exit code.
// The sanitizer build reserves terabytes of address space, so there the child
// runs without the limit and only the results are checked.
int exit_code_under_memory_limit(const std::function<int()>& body) {
    // Text still buffered at the fork would exist in both processes and be printed twice, as the
    // child flushes its copy too.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
#ifndef __SANITIZE_ADDRESS__
        const rlimit limit{kMemoryLimit, kMemoryLimit};
        // The limit is set in the child, so the test process keeps its own. 90 tells a limit that
        // could not be set from the codes the bodies return.
        if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(90);
#endif
        // Stays 91 when body throws, as with std::bad_alloc once the limit is reached.
        int code = 91;
        try {
            code = body();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "child: %s\n", e.what());
        }
        // _exit skips exit handlers and static destructors, which are the parent's to run, and
        // with them the flushing of stdio, so that is done by hand.
        std::fflush(nullptr);
        ::_exit(code);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
    // A child killed by a signal has no exit code; it gives 128 plus the signal, so SIGKILL (9)
    // shows as 137 and cannot pass for 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The parts of a workbook whose part `name` repeats `unit` until it is `bytes` long.
void write_bomb(const std::string& file, const std::string& name, const std::string& head, const std::string& unit,
                const std::string& tail, std::uint64_t bytes) {
    const auto parts = test::workbook_parts({.sheet_data = "<row><c><v>1</v></c></row>",
                                             .shared_strings = "<si><t>a</t></si>",
                                             .cell_xfs = "<xf numFmtId=\"0\"/>"});
    // unit must be between 1 byte and 1 MiB long, or one of these two divisions is by zero. With
    // the 8 bytes of "aaaaaaaa" a piece has 131,072 units, exactly 1 MiB, and 400 MiB make 400
    // pieces.
    const std::uint64_t units_per_piece = (1u << 20) / unit.size();
    const std::uint64_t pieces = bytes / (units_per_piece * unit.size());
    test::write_zip_with_made_part(file, parts, name, [=](std::uint64_t n) -> std::string {
        // For 400 pieces, number 0 is the head, 1 to 400 are the repeated text, 401 is the tail,
        // and the empty string at 402 ends the part.
        if (n == 0) return head;
        if (n > pieces + 1) return {};
        if (n == pieces + 1) return tail;
        std::string piece;
        piece.reserve(units_per_piece * unit.size());
        for (std::uint64_t i = 0; i < units_per_piece; ++i) piece += unit;
        return piece;
    }, 9);
}

TEST(WorkbookLimits, PartsThatUnpackOutOfProportionAreRefusedWithinTheMemoryLimit) {
    const std::string ns = std::string(" xmlns=\"") + test::kMainNs + "\"";
    struct Bomb {
        const char* name;
        std::string part, head, unit, tail;
        const char* message;
    };
    // The messages differ by what stops the reading. One cell written over and over passes no row
    // or column limit, so only the size can refuse it. Rows without numbers count on, at 56 bytes
    // each, towards 7.5 million and so pass the last row, 1,048,576. Cells in a single row pass
    // the last column, 16,384, long before the size matters.
    const Bomb cases[] = {
        {"sheet of one cell written again and again", "xl/worksheets/sheet1.xml", "<worksheet" + ns + "><sheetData>",
         "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>", "</sheetData></worksheet>",
         "Workbook rusak: bagian xl/worksheets/sheet1.xml terlalu besar."},
        {"sheet of rows past the last row", "xl/worksheets/sheet1.xml", "<worksheet" + ns + "><sheetData>",
         "<row><c><v>1</v></c><c><v>2</v></c><c><v>3</v></c></row>", "</sheetData></worksheet>",
         "Workbook rusak: baris melebihi batas lembar kerja di xl/worksheets/sheet1.xml."},
        {"sheet of one endless row of cells", "xl/worksheets/sheet1.xml", "<worksheet" + ns + "><sheetData><row>",
         "<c t=\"s\"><v>0</v></c>", "</row></sheetData></worksheet>",
         "Workbook rusak: kolom melebihi batas lembar kerja di xl/worksheets/sheet1.xml."},
        {"shared strings of one letter", "xl/sharedStrings.xml", "<sst" + ns + ">", "<si><t>a</t></si>", "</sst>",
         "Workbook rusak: bagian xl/sharedStrings.xml terlalu besar."},
        {"one endless shared string", "xl/sharedStrings.xml", "<sst" + ns + "><si><t>", "aaaaaaaa", "</t></si></sst>",
         "Workbook rusak: bagian xl/sharedStrings.xml terlalu besar."},
        {"style sheet of endless formats", "xl/styles.xml", "<styleSheet" + ns + "><cellXfs>", "<xf numFmtId=\"14\"/>",
         "</cellXfs></styleSheet>", "Workbook rusak: bagian xl/styles.xml terlalu besar."},
    };
    test::TempFolder dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = (dir / "bomb.xlsx").string();
        write_bomb(file, c.part, c.head, c.unit, c.tail, 400ull << 20);
        const int code = exit_code_under_memory_limit([&] {
            try {
                read_first_sheet(file);
                return 1;
            } catch (const ReadError& e) {
                std::fprintf(stderr, "child: %s\n", e.what());
                return std::string(e.what()) == c.message ? 0 : 2;
            }
        });
        EXPECT_EQ(code, 0) << "1: read whole, 2: another error, 91: another exception (memory ran out)";
    }
}

// Rows of ten cells, `cells` in all, each showing shared string 0.
std::string cells_showing_the_first_shared_string(int cells) {
    std::string data;
    for (int r = 0; r * 10 < cells; ++r) {
        data += "<row>";
        for (int c = 0; c < 10 && r * 10 + c < cells; ++c) data += "<c t=\"s\"><v>0</v></c>";
        data += "</row>";
    }
    return data;
}

TEST(WorkbookLimits, ALongSharedStringShownByManyCellsIsRefusedPastTheTextBudget) {
    const std::string long_text(1000000, 'a');  // as much as the unpacked-size rule lets a small part hold
    const auto workbook = [&](int cells) {
        return test::zip_of(test::workbook_parts({.sheet_data = cells_showing_the_first_shared_string(cells),
                                                  .shared_strings = "<si><t>" + long_text + "</t></si>"}));
    };
    const std::string hostile = workbook(2400);
    ASSERT_LT(hostile.size(), 16u << 10);  // a few KB asking for gigabytes of text
    const std::string fair = workbook(40);
    const int code = exit_code_under_memory_limit([&] {
        try {
            (void)read_first_sheet_of_bytes(hostile);
            return 1;
        } catch (const ReadError& e) {
            std::fprintf(stderr, "child: %s\n", e.what());
            if (std::string(e.what()) != "Lembar kerja terlalu besar atau rusak untuk dibaca sebagai tabel.") return 2;
        }
        // within the budget every cell gives the whole string
        const Table t = read_first_sheet_of_bytes(fair);
        if (t.columns.size() != 10 || t.rows.size() != 3) return 3;
        for (std::size_t r = 0; r < t.rows.size(); ++r) {
            for (std::size_t c = 0; c < 10; ++c) {
                if (t.cell(r, c) != long_text) return 3;
            }
        }
        return t.columns[0] == long_text ? 0 : 3;
    });
    EXPECT_EQ(code, 0) << "1: read whole, 2: another error, 3: wrong table of the fair file, 91: memory ran out";
}

TEST(WorkbookLimits, CellsAtFarCornersDoNotMakeAHugeTable) {
    const std::string last_column = "<row r=\"1\"><c r=\"XFD1\"><v>1</v></c></row>";
    const std::string last_row = "<row r=\"1048576\"><c r=\"A1048576\"><v>2</v></c></row>";
    for (const std::string& data : {last_column + last_row, last_row + last_column}) {
        try {
            const Table t = read_first_sheet_of_bytes(test::zip_of(test::workbook_parts({.sheet_data = data})));
            ADD_FAILURE() << "read as " << t.columns.size() << " x " << t.rows.size();
        } catch (const ReadError& e) {
            EXPECT_STREQ(e.what(), "Lembar kerja terlalu besar atau rusak untuk dibaca sebagai tabel.");
        }
    }
    // A stray cell in the last column of a sheet of a few hundred rows still reads.
    std::string data = "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"XFD1\"><v>1</v></c></row>";
    for (int r = 2; r <= 300; ++r) data += "<row><c><v>" + std::to_string(r) + "</v></c></row>";
    const Table t = read_first_sheet_of_bytes(test::zip_of(test::workbook_parts({.sheet_data = data})));
    EXPECT_EQ(t.columns.size(), 16384u);
    ASSERT_EQ(t.rows.size(), 299u);
    EXPECT_EQ(t.cell(298, 0), "300");
}

TEST(WorkbookLimits, AMillionRowsOfTwelveColumnsReadWithinTheMemoryLimit) {
    constexpr int kRows = 1000000;
    constexpr int kColumns = 12;
    // Row 1 gets the names K0 to K11 and later rows get r * 100 + c, so A2 holds 200 and L1000000
    // holds 100000011. One letter per column serves up to 26 columns.
    const auto row_xml = [](int r) {
        std::string row = "<row r=\"" + std::to_string(r) + "\">";
        for (int c = 0; c < kColumns; ++c) {
            const std::string ref = std::string(1, static_cast<char>('A' + c)) + std::to_string(r);
            row += r == 1 ? "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>K" + std::to_string(c) + "</t></is></c>"
                          : "<c r=\"" + ref + "\"><v>" + std::to_string(r * 100 + c) + "</v></c>";
        }
        return row + "</row>";
    };
    constexpr int kRowsPerPiece = 5000;
    test::TempFolder dir;
    const std::string file = (dir / "million.xlsx").string();
    test::write_zip_with_made_part(file, test::workbook_parts({}), "xl/worksheets/sheet1.xml", [&](std::uint64_t n) {
        if (n == 0) return std::string("<worksheet xmlns=\"") + test::kMainNs + "\"><sheetData>";
        // Piece 1 covers rows 1 to 5000 and piece 200 ends at row 1,000,000. Piece 201 would start
        // at 1,000,001, which gives the closing tags instead, and later ones are empty. The tags
        // are reached only if kRows is a multiple of kRowsPerPiece.
        const int first = static_cast<int>(n - 1) * kRowsPerPiece + 1;
        if (first == kRows + 1) return std::string("</sheetData></worksheet>");
        if (first > kRows) return std::string();
        std::string piece;
        for (int r = first; r < first + kRowsPerPiece; ++r) piece += row_xml(r);
        return piece;
    }, 1);  // the fastest deflate: the sheet is packed in a test's time

    const int code = exit_code_under_memory_limit([&] {
        const Table t = read_first_sheet(file);
        // The number of columns is checked first, so that indexing them is valid. Sheet row 1
        // became the names, so data row kRows - 2 is sheet row 1,000,000.
        const bool right = t.columns.size() == kColumns && t.columns[0] == "K0" && t.columns[11] == "K11" &&
                           t.rows.size() == kRows - 1 && t.cell(0, 0) == "200" && t.cell(kRows - 2, 11) == "100000011";
        return right ? 0 : 1;
    });
    EXPECT_EQ(code, 0) << "1: wrong table, 91: an exception (memory ran out)";
}

}  // namespace
}  // namespace pellum::xlsx
