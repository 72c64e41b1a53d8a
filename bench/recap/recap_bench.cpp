// recap_bench [folder] [count]: writes `count` (500) one-page 1721-A1 slips and as many
// withholding slips into folder/a1 and folder/bupot (a temporary folder when none is
// given, removed afterwards), then times, per kind: page-text extraction alone, field
// extraction alone over those texts, the whole recap run (reading, extraction, workbook)
// with its peak memory, and as the yardstick `pdftotext -layout` run once per file.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "config/settings.h"
#include "guarded_main.h"
#include "modules/rekap_a1_pdf.h"
#include "peak_memory.h"
#include "modules/rekap_bupot_pdf.h"
#include "pdf/page_text.h"
#include "pdf/poppler_state.h"
#include "platform/desktop.h"
#include "platform/seam.h"
#include "slips.h"
#include "temp_folder.h"

using namespace pellum;
namespace fs = std::filesystem;

namespace {

// Lets the recap ask for its result to be opened and be told it was, with nothing appearing on
// screen.
class NoDesktop final : public platform::Desktop {
public:
    bool open_path(const std::string&) override { return true; }
    void hard_exit(int) override {}
};

// Puts a dot wherever a multiple of three digits remains: 60000000 has eight digits, so dots go in
// before index 2 (six left) and index 5 (three left), giving 60.000.000. The i > 0 test keeps a
// six-digit number from starting with a dot.
std::string thousands(long long v) {
    std::string digits = std::to_string(v), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += '.';
        out += digits[i];
    }
    return out;
}

// 42 becomes 00042. A longer number is not cut, and the longest int still fits the buffer.
std::string padded(int i) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%05d", i);
    return buffer;
}

// Every second slip drawn out of reading order.
test::PdfOptions drawing(int i) { return i % 2 == 1 ? test::shuffled_drawing(static_cast<unsigned>(i)) : test::PdfOptions{}; }

// The index makes every slip differ in number and amount, and so in file name, so none overwrites
// another. Slip 7 of the first kind is 25A100007 with a first amount of 60.007.000.
void write_slips(const fs::path& a1_folder, const fs::path& bupot_folder, int count) {
    fs::create_directories(a1_folder);
    fs::create_directories(bupot_folder);
    for (int i = 0; i < count; ++i) {
        test::A1Slip a1;
        a1.nomor = "25A1" + padded(i);
        a1.nama = "PEGAWAI NOMOR " + padded(i);
        a1.amounts[0] = thousands(60'000'000LL + i * 1000LL);
        test::write_pdf(a1_folder / ("Desember 2025 - " + a1.nomor + " - " + a1.nama + ".pdf"), {test::a1_lines(a1)},
                        drawing(i));
        test::BupotSlip b;
        b.nomor = "25BP" + padded(i);
        b.dpp = thousands(1'000'000LL + i * 500LL);
        test::write_pdf(bupot_folder / ("Januari 2025 - " + b.nomor + " - NORMAL - " + b.nama + ".pdf"),
                        {test::bupot_lines(b)},
                        drawing(i));
    }
}

double seconds_of(const std::function<void()>& work) {
    const auto began = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
}

// Directory order is unspecified, so measure() lists a folder once and uses that one list for its
// texts and file names.
std::vector<fs::path> pdfs_in(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().extension() == ".pdf") files.push_back(e.path());
    return files;
}

// Times are in seconds for the whole folder, not per file; pdftotext is negative when it could not
// be run on every file.
struct Timing {
    double text_only, fields_only, recap, recap_peak_mb, pdftotext;
};

extern "C" char** environ;

// `pdftotext -layout file /dev/null` once per file; a negative time when it cannot run.
double pdftotext_seconds(const std::vector<fs::path>& files) {
    bool ran = true;
    const double seconds = seconds_of([&] {
        for (const auto& f : files) {
            // posix_spawnp takes pointers to writable characters, hence the local strings; the
            // array must end with a null pointer.
            std::string program = "pdftotext", layout = "-layout", in = f.string(), out = "/dev/null";
            char* argv[] = {program.data(), layout.data(), in.data(), out.data(), nullptr};
            pid_t pid = 0;
            int status = 0;
            // Each child is waited for before the next starts, so the files are done one at a
            // time. The first one that fails to start or exits with a code other than 0 ends the
            // loop, and the time so far is dropped.
            if (::posix_spawnp(&pid, "pdftotext", nullptr, nullptr, argv, environ) != 0 ||
                ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                ran = false;
                return;
            }
        }
    });
    return ran ? seconds : -1;
}

// The recap logs every file; its console copy is kept out of the report.
template <class F>
void quietly(F&& work) {
    // Flushed first, since text still in the buffer would otherwise go to /dev/null with the rest.
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    std::FILE* null = std::freopen("/dev/null", "w", stdout);
    work();
    // Pushes out what the work left in the buffer while stdout still leads to /dev/null; after
    // dup2 it would land in the report.
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    (void)null;
}

// Takes the extraction and the recap as function pointers, so both kinds of slip go through the
// same steps in the same order.
Timing measure(const fs::path& folder, modules::RecapRecord (*extract)(std::string_view, std::string_view),
               void (*recap)(const fs::path&, const std::function<void()>&)) {
    const auto files = pdfs_in(folder);
    std::vector<std::string> texts;
    Timing t{};
    quietly([&] {
        // Has to run first: it fills texts, and entry i there belongs to files[i] in the field
        // step below.
        t.text_only = seconds_of([&] {
            const pdf::PopplerState held;  // as the recap run holds it
            for (const auto& f : files) {
                std::string teks;
                for (const auto& page : pdf::read_page_texts(f)) teks.append(page).append("\n");
                texts.push_back(std::move(teks));
            }
        });
        t.fields_only = seconds_of([&] {
            for (std::size_t i = 0; i < files.size(); ++i) extract(texts[i], files[i].filename().string());
        });
        // Follows the two steps above so that their peaks do not count. The texts are still held,
        // however, and are part of the size the new peak starts from.
        bench::reset_peak_memory();
        t.recap = seconds_of([&] { recap(folder, nullptr); });
        t.recap_peak_mb = bench::peak_memory_mb();
    });
    // Runs outside quietly() and after the peak was read; the child processes have their own
    // memory, which does not enter that figure.
    t.pdftotext = pdftotext_seconds(files);
    return t;
}


int run(int argc, char** argv) {
    test::TempFolder scratch;
    // The scratch folder is made even when a folder is given, because the recap's output, data and
    // log go there in both cases. A count can only follow a folder, and one that is not a number
    // makes stoi throw, which ends the program with code 1.
    const fs::path root = argc > 1 ? fs::path(argv[1]) : scratch.path();
    const int count = argc > 2 ? std::stoi(argv[2]) : 500;

    auto settings = config::settings();
    settings.FOLDER_DOWNLOAD = scratch / "hasil";
    settings.APP_DATA_DIR = scratch / "data";
    settings.PATH_FULL_LOG = scratch / "data" / "SystemLog.txt";
    settings.TELEGRAM_API_BASE = "http://127.0.0.1:9";
    fs::create_directories(settings.FOLDER_DOWNLOAD);
    // Must come before the recaps run, so that they write below the scratch folder and send
    // Telegram calls to this machine.
    config::install_settings(settings);
    platform::Override<platform::Desktop> no_desktop(std::make_shared<NoDesktop>());

    std::printf("writing %d slips of each kind into %s\n", count, root.c_str());
    write_slips(root / "a1", root / "bupot", count);

    const Timing a1 = measure(root / "a1", modules::ekstrak_data_a1, modules::jalankan_rekap_pdf_a1);
    const Timing bupot = measure(root / "bupot", modules::ekstrak_data_dari_teks, modules::jalankan_rekap_pdf_bupot);

    std::printf("%-18s %9s %9s %9s %9s %9s %10s %10s\n", "recap", "text s", "fields s", "recap s", "ms/PDF",
                "peak MB", "pdftotext", "recap/pdft");
    const auto row = [&](const char* name, const Timing& t) {
        // Per-file time is the recap's seconds times 1000 over count: 2 s for 500 slips is 4 ms.
        // The last column shows 0 when there is no pdftotext time to divide by.
        std::printf("%-18s %9.3f %9.3f %9.3f %9.2f %9.1f %10.3f %10.3f\n", name, t.text_only, t.fields_only, t.recap,
                    1000 * t.recap / count, t.recap_peak_mb, t.pdftotext,
                    t.pdftotext > 0 ? t.recap / t.pdftotext : 0.0);
    };
    row("1721-A1", a1);
    row("withholding slips", bupot);
    std::printf("pdftotext: `pdftotext -layout` run once per file (s; negative when it cannot run)\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return bench::guarded_main("recap_bench", [&] { return run(argc, argv); });
}
