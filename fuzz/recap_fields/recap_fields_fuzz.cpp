// Input: a file name, a NUL byte, then the slip text (no NUL: the whole input is the
// text). Both extractions read it; the PDF text layer reads the whole input as a file.

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "modules/rekap_a1_pdf.h"
#include "modules/rekap_bupot_pdf.h"
#include "pdf/page_text.h"
#include "text/pattern.h"

using namespace pellum;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // poppler's complaints reach the log: keep its file out of the user's folders
    // and its console copy out of the fuzzer's output.
    const auto root = std::filesystem::temp_directory_path() / ("pellum-fuzz-" + std::to_string(::getpid()));
    ::setenv("PELLUM_DATA_DIR", (root / "data").c_str(), 1);
    ::setenv("PELLUM_OUTPUT_DIR", (root / "out").c_str(), 1);
    const int null_fd = ::open("/dev/null", O_WRONLY);
    if (null_fd >= 0) ::dup2(null_fd, STDOUT_FILENO);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto nul = input.find('\0');
    const std::string_view name = nul == std::string_view::npos ? std::string_view() : input.substr(0, nul);
    const std::string_view text = nul == std::string_view::npos ? input : input.substr(nul + 1);
    try {
        const auto a1 = modules::ekstrak_data_a1(text, name);
        if (a1.size() != 35) std::abort();
        const auto bupot = modules::ekstrak_data_dari_teks(text, name);
        if (bupot.size() != 20) std::abort();
    } catch (const text::PatternError&) {
        // a text that exhausts a search's budget: the recap counts that file as failed
    }
    try {
        for (const auto& page : pdf::page_texts_of(input))
            if (page.find("\n\n") != std::string::npos) std::abort();
    } catch (const pdf::PdfError&) {
    }
    return 0;
}
