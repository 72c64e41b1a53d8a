/*
 * Draws lines of text runs into a PDF with libharu. All positions are worked out first and kept in
 * one flat list, so that the drawing order can be shuffled without moving any text on the page.
 * Errors are gathered by a callback during the calls and thrown once at the end.
 */
#include "slip_pdf.h"

#include <hpdf.h>

#include <algorithm>
#include <random>
#include <stdexcept>

namespace pellum::test {
namespace {

// Keeps the first error only, since later ones are often just its consequences.
void remember_error(HPDF_STATUS error, HPDF_STATUS detail, void* user_data) {
    auto* failure = static_cast<std::string*>(user_data);
    if (failure->empty())
        *failure = "libharu error 0x" + std::to_string(error) + " detail " + std::to_string(detail);
}

// Points into the caller's pages, which must outlive the list.
struct PlacedRun {
    std::size_t page;
    float x, y;
    const std::string* text;
};

}  // namespace

void write_pdf(const std::filesystem::path& file, const std::vector<PageLines>& pages, const PdfOptions& options) {
    std::string failure;
    HPDF_Doc pdf = HPDF_New(remember_error, &failure);
    if (!pdf) throw std::runtime_error("HPDF_New failed");
    HPDF_SetCompressionMode(pdf, HPDF_COMP_ALL);
    HPDF_Font font = HPDF_GetFont(pdf, "Helvetica", "WinAnsiEncoding");

    std::vector<HPDF_Page> handles;
    std::vector<PlacedRun> runs;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        HPDF_Page page = HPDF_AddPage(pdf);
        HPDF_Page_SetSize(page, HPDF_PAGE_SIZE_A4, HPDF_PAGE_PORTRAIT);
        handles.push_back(page);
        // The first baseline lies 40 points below the page's top edge; the third lies 28 points
        // lower.
        const float top = HPDF_Page_GetHeight(page) - 40;
        for (std::size_t l = 0; l < pages[p].size(); ++l)
            for (const auto& run : pages[p][l]) runs.push_back({p, run.x, top - 14.0f * static_cast<float>(l), &run.text});
    }
    // Runs of different pages mix too; a given seed repeats its order.
    if (options.shuffled) std::shuffle(runs.begin(), runs.end(), std::mt19937(options.shuffle_seed));
    for (const auto& run : runs) {
        HPDF_Page page = handles[run.page];
        HPDF_Page_BeginText(page);
        HPDF_Page_SetFontAndSize(page, font, 9);
        HPDF_Page_TextOut(page, run.x, run.y, run.text->c_str());
        HPDF_Page_EndText(page);
    }
    if (options.encrypted || !options.user_password.empty()) {
        HPDF_SetPassword(pdf, "owner-secret", options.user_password.c_str());
        HPDF_SetEncryptionMode(pdf, HPDF_ENCRYPT_R3, 16);
    }
    HPDF_SaveToFile(pdf, file.c_str());
    // Freed before the throw, so a failed write doesn't leak the document.
    HPDF_Free(pdf);
    if (!failure.empty()) throw std::runtime_error(failure + " writing " + file.string());
}

}  // namespace pellum::test
