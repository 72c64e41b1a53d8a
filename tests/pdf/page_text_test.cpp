/*
 * Checks how the text of a PDF is read: one tidied string per page, in page order, or a PdfError
 * whose message tells the user what is wrong. The tests write their own small PDFs into a
 * temporary folder, read them back and compare whole pages or telling parts of them. Damaged,
 * locked and missing files run through one parameterised test, and the last test follows the PDF
 * library's own messages into the log.
 */
#include "pdf/page_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <vector>

#include "services/log.h"
#include "slips.h"
#include "test_settings.h"

namespace pellum::pdf {
namespace {

struct TidyCase {
    std::string physical;
    std::string tidy;
};
class Tidy : public ::testing::TestWithParam<TidyCase> {};
// A run of blanks or tabs becomes one blank, and lines left empty vanish, as do carriage returns
// and the form feed at a page's end. No-break spaces are trimmed at the ends of a line but kept
// inside it, so two in a row stay two.
TEST_P(Tidy, CollapsesBlanksTrimsLinesAndDropsEmptyOnes) { EXPECT_EQ(tidy_page_text(GetParam().physical), GetParam().tidy); }
INSTANTIATE_TEST_SUITE_P(
    Table, Tidy,
    ::testing::Values(TidyCase{"", ""}, TidyCase{"\f", ""},
                      TidyCase{"NOMOR        :     2501\n", "NOMOR : 2501"},
                      TidyCase{"   a  \n\n   \n b\t\t c \n\f", "a\nb c"},
                      TidyCase{"a\r\nb\r\n", "a\nb"},
                      TidyCase{"\u00A0Nama\u00A0\u00A0X  \n", "Nama\u00A0\u00A0X"}));

class PageText : public ::testing::Test {
protected:
    test::TestSettings settings_;
    test::TempFolder folder_;
};

TEST_F(PageText, GivesEveryPageInOrderAndAnEmptyTextForABlankPage) {
    const auto file = folder_ / "three.pdf";
    // The second page has no lines and must still give an empty string, or later pages would shift
    // to a wrong index. The empty row on the third page, in contrast, leaves no trace in its text.
    test::write_pdf(file, {{{{40, "halaman   satu"}}}, {}, {{{40, "halaman"}, {200, "tiga"}}, {}, {{40, "baris dua"}}}});
    EXPECT_EQ(read_page_texts(file), (std::vector<std::string>{"halaman satu", "", "halaman tiga\nbaris dua"}));
    // Reading from bytes in memory must agree with reading from the path.
    EXPECT_EQ(page_texts_of(test::read_file(file)), read_page_texts(file));
}

TEST_F(PageText, ReadingOrderDoesNotDependOnDrawingOrder) {
    const auto in_order = folder_ / "in_order.pdf";
    const auto shuffled = folder_ / "shuffled.pdf";
    test::write_pdf(in_order, {test::bupot_lines({})});
    test::write_pdf(shuffled, {test::bupot_lines({})}, test::shuffled_drawing(3));
    const auto text = read_page_texts(in_order);
    // Fatal, because text[0] below would be out of bounds if no page came back.
    ASSERT_EQ(text.size(), 1u);
    EXPECT_NE(text[0].find("A.1 NPWP / NIK : 0123456789012345\n"), std::string::npos) << text[0];
    EXPECT_NE(text[0].find("24-104-01 Jasa Teknik 10.000.000 2 200.000"), std::string::npos) << text[0];
    // Both files hold the same lines placed alike, so a reader that followed drawing order would
    // give different text here.
    EXPECT_EQ(read_page_texts(shuffled), text);
}

TEST_F(PageText, OwnerPasswordAloneDoesNotStopReading) {
    const auto file = folder_ / "owner_only.pdf";
    test::PdfOptions owner_only;
    owner_only.encrypted = true;
    test::write_pdf(file, {{{{40, "dapat dibaca"}}}}, owner_only);
    // Proves that the file really is encrypted; otherwise the test would pass without testing
    // anything.
    EXPECT_NE(test::read_file(file).find("/Encrypt"), std::string::npos);
    EXPECT_EQ(read_page_texts(file), std::vector<std::string>{"dapat dibaca"});
}

// make receives the path and leaves the bad file there, or nothing at all. name serves as both
// file name and test name.
struct BadFile {
    std::string name;
    std::function<void(const std::filesystem::path&)> make;
    std::string message_part;
};

// PageText already derives from ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class Unreadable : public PageText, public ::testing::WithParamInterface<BadFile> {};

TEST_P(Unreadable, IsAPdfErrorThatSaysWhy) {
    const auto& c = GetParam();
    const auto file = folder_ / c.name;
    c.make(file);
    try {
        read_page_texts(file);
        FAIL() << "read " << c.name;
    } catch (const PdfError& e) {
        // The message is matched by a part that names the cause, so its remaining wording may
        // change freely.
        EXPECT_NE(std::string(e.what()).find(c.message_part), std::string::npos) << e.what();
    }
}

void good_slip(const std::filesystem::path& file) { test::write_pdf(file, {test::a1_lines({})}); }

// The expected part separates the causes: a password, damage, a folder in place of a file, and no
// file at all. Text and empty files count as damaged. The name function cuts at the dot, because
// test names may not contain one.
INSTANTIATE_TEST_SUITE_P(
    Table, Unreadable,
    ::testing::Values(
        BadFile{"locked.pdf",
                [](const auto& f) { test::write_pdf(f, {test::a1_lines({})}, test::protected_by("rahasia")); },
                "kata sandi"},
        BadFile{"truncated.pdf",
                [](const auto& f) {
                    // Writes a valid slip first and then keeps its first half, which loses the
                    // cross-reference table that a PDF carries at its end.
                    good_slip(f);
                    const auto bytes = test::read_file(f);
                    test::write_file(f, bytes.substr(0, bytes.size() / 2));
                },
                "rusak"},
        BadFile{"text.pdf", [](const auto& f) { test::write_file(f, "bukan PDF, hanya teks\n"); }, "rusak"},
        BadFile{"empty.pdf", [](const auto& f) { test::write_file(f, ""); }, "rusak"},
        BadFile{"x.pdf", [](const auto& f) { std::filesystem::create_directory(f); }, "folder"},
        BadFile{"missing.pdf", [](const auto&) {}, "tidak ditemukan"}),
    [](const auto& info) { return info.param.name.substr(0, info.param.name.find('.')); });

TEST_F(PageText, PopplerMessagesGoToTheLogAtDebugNotToStderr) {
    const auto file = folder_ / "broken.pdf";
    // The catalogue points to object 2 for its pages, but the file has no such object.
    test::write_file(file, "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\ntrailer << /Root 1 0 R >>\n");
    std::mutex mutex;
    std::vector<std::string> debug_lines;
    // The callback captures locals by reference, so it must be removed before they go out of
    // scope. The checks before the removal are non-fatal for that reason; an ASSERT there could
    // return early and leave the callback set.
    services::set_log_stream_callback([&](const std::string& line, const std::string& level) {
        std::lock_guard lock(mutex);
        if (level == "DEBUG") debug_lines.push_back(line);
    });
    testing::internal::CaptureStderr();
    EXPECT_THROW(read_page_texts(file), PdfError);
    const std::string err = testing::internal::GetCapturedStderr();
    services::set_log_stream_callback(nullptr);
    EXPECT_EQ(err, "");
    ASSERT_FALSE(debug_lines.empty());
    EXPECT_NE(debug_lines[0].find("[DEBUG] poppler: "), std::string::npos) << debug_lines[0];
    // An upper bound, since one broken file can make the library repeat its complaints many times.
    EXPECT_LE(debug_lines.size(), 20u) << "a damaged file must not flood the log";
}

}  // namespace
}  // namespace pellum::pdf
