/*
 * Extracts the text of a PDF page by page with poppler, from a file or from memory. Both entry
 * points first route poppler's messages to the log and refill this thread's message budget, then
 * open the document and hand it to texts_of. That function checks the document, reads the pages in
 * order and passes each through tidy_page_text. Failures found on the way are thrown as PdfError,
 * and one unreadable page fails the whole document.
 */
#include "pdf/page_text.h"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <system_error>

#include "services/log.h"
#include "text/whitespace.h"

namespace pellum::pdf {
namespace {

// A damaged file can make poppler complain hundreds of times; the log keeps the first few.
constexpr int poppler_messages_per_file = 20;
// One budget per thread, so files read in parallel do not use up each other's messages; it must be
// refilled before each load, as loading can already complain.
thread_local int poppler_messages_left = poppler_messages_per_file;

void route_poppler_message(const std::string& message, void*) {
    if (poppler_messages_left <= 0) return;
    // The message that uses up the budget is replaced by the notice: of 20 messages 19 are logged,
    // the 20th becomes the notice, and later ones are dropped.
    if (--poppler_messages_left == 0) {
        services::catat_log("poppler: pesan berikutnya untuk file ini dilewati", "DEBUG");
        return;
    }
    // poppler writes a message's own line break as "<0a>"
    std::string_view line = text::trim(message);
    while (line.size() >= 4 && line.substr(line.size() - 4) == "<0a>") line = text::trim(line.substr(0, line.size() - 4));
    services::catat_log("poppler: " + std::string(line), "DEBUG");
}

void route_poppler_messages_to_log() {
    static std::once_flag once;
    // The handler is set for the whole process, so it is installed once, however many threads read
    // files.
    std::call_once(once, [] { poppler::set_debug_error_function(route_poppler_message, nullptr); });
}

std::string utf8_of(const poppler::ustring& s) {
    const poppler::byte_array bytes = s.to_utf8();
    // The byte array has no terminating zero, so the string is built from its range.
    return std::string(bytes.begin(), bytes.end());
}

std::vector<std::string> texts_of(std::unique_ptr<poppler::document> doc) {
    if (!doc) throw PdfError("file PDF rusak atau bukan PDF");
    // poppler crashes when a locked document's pages are touched
    if (doc->is_locked()) throw PdfError("file PDF dilindungi kata sandi");
    const int count = doc->pages();
    if (count <= 0) throw PdfError("file PDF tidak memiliki halaman yang dapat dibaca");
    std::vector<std::string> pages;
    pages.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // create_page hands over ownership; the page is released at the end of each round, before
        // the document it belongs to.
        std::unique_ptr<poppler::page> page(doc->create_page(i));
        if (!page) throw PdfError("halaman " + std::to_string(i + 1) + " tidak dapat dibaca");
        // An empty rectangle asks for the whole page.
        pages.push_back(tidy_page_text(utf8_of(page->text(poppler::rectf(), poppler::page::physical_layout))));
    }
    return pages;
}

}  // namespace

// Works line by line and writes a line break only before a further non-empty line, so the result
// neither starts nor ends with one. For example "  No    12 \n\n Total  5" becomes "No 12\nTotal
// 5".
std::string tidy_page_text(std::string_view physical_layout) {
    std::string out;
    out.reserve(physical_layout.size());
    std::size_t start = 0;
    // With "<=" the last line is handled even without a line break, and an empty text gets one
    // harmless round; start then passes the size and ends the loop.
    while (start <= physical_layout.size()) {
        std::size_t end = physical_layout.find('\n', start);
        if (end == std::string_view::npos) end = physical_layout.size();
        const std::string_view line = text::trim(physical_layout.substr(start, end - start));
        if (!line.empty()) {
            if (!out.empty()) out += '\n';
            bool in_blanks = false;
            for (char c : line) {
                const bool blank = c == ' ' || c == '\t' || c == '\f' || c == '\r';
                if (blank && in_blanks) continue;
                out += blank ? ' ' : c;
                in_blanks = blank;
            }
        }
        start = end + 1;
    }
    return out;
}

std::vector<std::string> read_page_texts(const std::filesystem::path& file) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(status)) throw PdfError("file tidak ditemukan");
    if (std::filesystem::is_directory(status)) throw PdfError("bukan file PDF melainkan folder");
    // Pipes and devices are refused before poppler opens them, because opening or reading one
    // could block.
    if (!std::filesystem::is_regular_file(status)) throw PdfError("bukan file biasa");
    route_poppler_messages_to_log();
    poppler_messages_left = poppler_messages_per_file;
    return texts_of(std::unique_ptr<poppler::document>(poppler::document::load_from_file(file.string())));
}

std::vector<std::string> page_texts_of(std::string_view pdf_bytes) {
    // poppler takes the length as an int, so a larger size would not survive the cast below.
    if (pdf_bytes.size() > static_cast<std::size_t>(INT32_MAX)) throw PdfError("file PDF terlalu besar");
    route_poppler_messages_to_log();
    poppler_messages_left = poppler_messages_per_file;
    // poppler reads the caller's bytes in place; the document is gone before this function
    // returns, so they need to live only for the call.
    return texts_of(std::unique_ptr<poppler::document>(
        poppler::document::load_from_raw_data(pdf_bytes.data(), static_cast<int>(pdf_bytes.size()))));
}

}  // namespace pellum::pdf
