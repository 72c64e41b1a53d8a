#pragma once
// The text of every page of a PDF, in page order, laid out as the page shows it:
// one line per printed line, runs of blanks collapsed to one, lines trimmed,
// empty lines dropped (a page without text gives the empty text).

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pellum::pdf {

// The file is missing, not a file, damaged, not a PDF or protected by a password.
class PdfError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::vector<std::string> read_page_texts(const std::filesystem::path& file);
// The same for a PDF held in memory.
std::vector<std::string> page_texts_of(std::string_view pdf_bytes);

// One page's text from its physical-layout form.
std::string tidy_page_text(std::string_view physical_layout);

}  // namespace pellum::pdf
