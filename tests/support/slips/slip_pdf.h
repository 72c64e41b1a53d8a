#pragma once
// PDF fixtures drawn with libharu: pages of text lines at fixed places.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace pellum::test {

// Text drawn at `x` points from the left of one line.
struct TextRun {
    float x;
    std::string text;
};
using TextLine = std::vector<TextRun>;  // an empty line leaves a gap
using PageLines = std::vector<TextLine>;

struct PdfOptions {
    bool shuffled = false;      // draw the runs in a random order instead of reading order
    unsigned shuffle_seed = 7;
    std::string user_password;  // empty: anyone may open it
    bool encrypted = false;     // with an owner password even when the user password is empty
};

inline PdfOptions shuffled_drawing(unsigned seed) {
    PdfOptions o;
    o.shuffled = true;
    o.shuffle_seed = seed;
    return o;
}

inline PdfOptions protected_by(std::string user_password) {
    PdfOptions o;
    o.user_password = std::move(user_password);
    return o;
}

// A4 pages, Helvetica 9 pt, 14 pt between lines from the top. Throws std::runtime_error.
void write_pdf(const std::filesystem::path& file, const std::vector<PageLines>& pages, const PdfOptions& options = {});

}  // namespace pellum::test
