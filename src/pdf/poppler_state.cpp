/*
 * Keeps poppler's shared state alive by holding a tiny document open. The constructor opens a
 * one-page PDF built in memory, and the destructor closes it.
 */
#include "pdf/poppler_state.h"

#include <poppler-document.h>

#include <cstdio>
#include <string>

namespace pellum::pdf {
namespace {

// The smallest well-formed PDF (offsets exact, so poppler has nothing to repair
// or to complain about).
std::string one_blank_page_pdf() {
    const char* objects[] = {
        "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n",
        "2 0 obj\n<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n",
        "3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>\nendobj\n",
    };
    std::string pdf = "%PDF-1.4\n";
    std::string xref = "xref\n0 4\n0000000000 65535 f \n";
    char entry[32];
    for (const char* object : objects) {
        // The size so far is the offset of the object about to be appended, so the entry must be
        // written first: object 1 starts at 9, behind the header, and object 2 at 58. Each entry
        // has to be exactly 20 bytes, which the blank before the line break completes.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", pdf.size());
        xref += entry;
        pdf += object;
    }
    const std::size_t xref_at = pdf.size();
    pdf += xref;
    pdf += "trailer\n<< /Size 4 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref_at) + "\n%%EOF\n";
    return pdf;
}

const std::string& kept_pdf() {
    // All instances share this text, and it has to outlive their documents.
    static const std::string pdf = one_blank_page_pdf();  // poppler reads it in place
    return pdf;
}

}  // namespace

PopplerState::PopplerState()
    : open_document_(poppler::document::load_from_raw_data(kept_pdf().data(), static_cast<int>(kept_pdf().size()))) {}

// Defined here because the header only declares poppler::document, and unique_ptr needs the full
// type to delete it.
PopplerState::~PopplerState() = default;

}  // namespace pellum::pdf
