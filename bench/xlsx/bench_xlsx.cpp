// Times the workbook reader and the merge of exports on generated files:
//   bench_xlsx [folder] [--rows 20000]
// reads a workbook of that many rows of 12 columns and one of ten times as many,
// each with its time and peak memory, then merges twelve exports of a tenth of it. With a folder, the
// generated workbooks are kept there (big.xlsx, bigger.xlsx and exports/), so that
// other readers can be timed on the same files.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "config/settings.h"
#include "guarded_main.h"
#include "peak_memory.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/seam.h"
#include "portal/export_merge.h"
#include "xlsx/workbook.h"
#include "xlsx/workbook_reader.h"

namespace fs = std::filesystem;
using namespace pellum;

namespace {

// The merged workbook is not opened in a benchmark.
class NoDesktop : public platform::Desktop {
public:
    // Claims success, so the merge carries on as if the workbook had been shown.
    bool open_path(const std::string&) override { return true; }
    void hard_exit(int) override {}
};

// The order matters: write_export fills these columns by index, 0 for the first to 11 for the
// last.
const std::vector<std::string> kColumns = {"NPWP Penjual", "Nama Penjual", "Nomor Faktur", "Tanggal Faktur",
                                           "Masa Pajak", "Tahun Pajak", "Status", "DPP", "PPN", "PPnBM",
                                           "Keterangan", "Referensi"};

// Like a portal export: digit strings and dates as text, amounts as numbers.
void write_export(const fs::path& file, int rows, std::mt19937& random) {
    xlsx::Workbook book;
    xlsx::Sheet& sheet = book.add_sheet("Sheet1");
    sheet.set_text_row(0, kColumns);
    // Fifteen digits without a leading zero, so column 0 is always 16 characters and column 2, cut
    // to 13 digits after its prefix, always 17.
    std::uniform_int_distribution<long long> digits(100000000000000LL, 999999999999999LL);
    std::uniform_int_distribution<int> amount(10000, 900000000);
    // Row 0 holds the headings, so data starts at 1 and a file has rows + 1 lines.
    for (int r = 1; r <= rows; ++r) {
        const auto row = static_cast<xlsx::Row>(r);
        sheet.set_text(row, 0, "0" + std::to_string(digits(random)));
        // Names come round again after 997 rows, so larger files contain repeated text as well as
        // unique text.
        sheet.set_text(row, 1, "PT PEMASOK NOMOR " + std::to_string(r % 997));
        sheet.set_text(row, 2, "0100" + std::to_string(digits(random)).substr(0, 13));
        // The remainder runs from 0 to 17, so the day stays between 10 and 27: two digits, and
        // valid in June.
        sheet.set_text(row, 3, "2026-06-" + std::to_string(10 + r % 18));
        sheet.set_text(row, 4, "Juni");
        sheet.set_text(row, 5, "2026");
        sheet.set_text(row, 6, r % 7 ? "APPROVED" : "CREDITED");
        // A whole number held as a double; the next column takes 11 % of it, so 100000 gives 11000
        // and 10001 gives a fraction, 1100.11.
        const double dpp = amount(random);
        sheet.set_number(row, 7, dpp);
        sheet.set_number(row, 8, dpp * 0.11);
        sheet.set_number(row, 9, 0);
        sheet.set_text(row, 10, r % 3 ? "" : "Faktur pengganti");
        sheet.set_text(row, 11, "REF/" + std::to_string(r));
    }
    book.save(file);
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Returns the seconds the read took.
double time_read(const fs::path& file, int rows) {
    // Done before the clock starts, so giving freed memory back to the system is not part of the
    // read's time.
    bench::reset_peak_memory();
    const auto start = std::chrono::steady_clock::now();
    const xlsx::Table table = xlsx::read_first_sheet(file);
    const double seconds = seconds_since(start);
    std::printf("read %d x 12 workbook (%zu rows, %zu columns): %.3f s, peak %.0f MB\n", rows, table.rows.size(),
                table.columns.size(), seconds, bench::peak_memory_mb());
    return seconds;
}


int run(int argc, char** argv) {
    int rows = 20000;
    fs::path kept;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // At least 10 rows, so that the exports, a tenth of this, have at least one row each.
        // Other arguments are taken as the folder, the last one winning.
        if (arg == "--rows" && i + 1 < argc) rows = std::max(10, std::atoi(argv[++i]));
        else kept = arg;
    }
    const bool keep = !kept.empty();
    // The process id in the name keeps two runs at the same time out of each other's folder.
    const fs::path root = keep ? kept : fs::temp_directory_path() / ("bench_xlsx_" + std::to_string(::getpid()));
    const fs::path exports = root / "exports";
    fs::create_directories(exports);

    // The lookup answers nothing for every name, so no value reaches the settings through it; the
    // paths set below all lie under root.
    config::Settings settings = config::make_settings([](const char*) { return std::optional<std::string>(); },
                                                      config::current_user_folders());
    settings.FOLDER_DOWNLOAD = exports;
    settings.APP_DATA_DIR = root / "data";
    settings.PATH_FULL_LOG = root / "data" / "SystemLog.txt";
    fs::create_directories(settings.APP_DATA_DIR);
    config::install_settings(settings);
    platform::Override<platform::Desktop> no_desktop(std::make_shared<NoDesktop>());
    // Affects only code that asks the platform clock. The timings here read steady_clock directly
    // and stay real.
    platform::Override<platform::Clock> no_pauses(std::make_shared<platform::FakeClock>());

    // A fixed seed, and one generator handed on by reference: the files differ from each other but
    // come out the same in every run with the same row count. Changing the order of the
    // write_export calls changes their contents.
    std::mt19937 random(2026);
    const fs::path big = root / "big.xlsx";
    const fs::path bigger = root / "bigger.xlsx";
    write_export(big, rows, random);
    write_export(bigger, 10 * rows, random);
    // Only this time is kept, as the divisor of the last ratio; the larger read is just printed.
    const double read_seconds = time_read(big, rows);
    time_read(bigger, 10 * rows);

    std::vector<fs::path> parts;
    for (int i = 1; i <= 12; ++i) {
        parts.push_back(exports / ("export (" + std::to_string(i) + ").xlsx"));
        // With 20000 rows each export has 2000, so the merge handles 24000 rows in all.
        write_export(parts.back(), rows / 10, random);
    }
    // Comes after the exports are written, so the memory used to generate them does not count
    // towards the merge's peak.
    bench::reset_peak_memory();
    const auto start = std::chrono::steady_clock::now();
    portal::gabungkan_hasil_download(parts, "");
    const double merge_seconds = seconds_since(start);
    std::printf("merge twelve %d-row exports (read, stack, write): %.3f s, peak %.0f MB\n", rows / 10, merge_seconds,
                bench::peak_memory_mb());
    // The merge covers 1.2 times the rows of the single workbook, when rows is a multiple of ten,
    // and writes a result too, so a ratio of 1.2 would mean the same time per row as reading
    // alone.
    std::printf("merge / read of one %d x 12 workbook: %.2f\n", rows, merge_seconds / read_seconds);

    if (!keep) {
        // Only the folder this run named itself is deleted; one given on the command line is left
        // with all its contents.
        fs::remove_all(root);
    } else {
        std::printf("workbooks kept in %s\n", root.c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return bench::guarded_main("bench_xlsx", [&] { return run(argc, argv); });
}
