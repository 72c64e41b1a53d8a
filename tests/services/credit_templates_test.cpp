/*
 * Checks the two Excel templates for crediting, one for invoices and one for other documents, and
 * the dialog helpers around them. A generated file is read back in two ways: through openpyxl for
 * values, styles and widths, and through the program's own reader for the rows an import would
 * see. The shared helpers state the layout common to both templates, so each template's test adds
 * just its title, sample rows, note and width. The column check and the save dialog choice are
 * tested as plain functions that return what to show.
 */
#include <gtest/gtest.h>

#include "dialogs/credit_template_dialogs.h"
#include "read_back.h"
#include "services/credit_templates.h"
#include "test_settings.h"
#include "xlsx/table_writer.h"
#include "xlsx/workbook_reader.h"
#include "xlsx/write_error.h"

namespace pellum::services {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using dialogs::periksa_kolom;
using dialogs::pilihan_template;

// Order matters here: it is the header order of both templates and also the order in which missing
// columns are reported.
const std::vector<std::string> kColumns = {"NomorFaktur", "MasaAsal", "TahunAsal", "MasaTujuan", "TahunTujuan", "Aksi"};

// A cell the read-back does not list has no format of its own, which counts as General.
std::string format_of(const json& cells, const std::string& ref) {
    return cells.contains(ref) ? cells[ref]["number_format"].get<std::string>() : "General";
}

// Looks at the six header cells first and then at the rest of the sheet, so a style that spills
// into row 2 or column G fails as well.
void expect_header_style_only_on_a1_to_f1(const json& cells) {
    for (const std::string col : {"A", "B", "C", "D", "E", "F"}) {
        const json& h = cells[col + "1"];
        EXPECT_EQ(h["fill"], "solid") << col;
        EXPECT_EQ(h["fill_fg"], "FF0F2B5C") << col;
        EXPECT_EQ(h["fill_bg"], "FF0F2B5C") << col;
        EXPECT_EQ(h["font"], "Calibri") << col;
        EXPECT_EQ(h["size"], 11) << col;
        EXPECT_TRUE(h["bold"]) << col;
        EXPECT_EQ(h["font_colour"], "FFFFFFFF") << col;
        EXPECT_EQ(h["horizontal"], "center") << col;
        EXPECT_EQ(h["vertical"], "center") << col;
        EXPECT_TRUE(h["border"].is_null()) << col;
    }
    for (const auto& [ref, cell] : cells.items()) {
        // Skips A1 to F1 and nothing else: A10 has three characters, and G1 lies beyond F.
        if (ref.size() == 2 && ref[1] == '1' && ref[0] <= 'F') continue;
        EXPECT_TRUE(cell["fill"].is_null()) << ref;
        EXPECT_FALSE(cell["bold"]) << ref;
    }
}

// The text format keeps entries as typed. A number cell would drop the leading zero of
// 01002600000012345 and could not hold its remaining 16 digits exactly. Row 101 and column G mark
// where the format has to stop.
void expect_text_format_on_a1_to_f100(const json& cells) {
    for (char col = 'A'; col <= 'F'; ++col) {
        for (int row = 1; row <= 100; ++row) {
            const std::string ref = std::string(1, col) + std::to_string(row);
            EXPECT_EQ(format_of(cells, ref), "@") << ref;
        }
        EXPECT_EQ(format_of(cells, std::string(1, col) + "101"), "General") << col;
    }
    EXPECT_EQ(format_of(cells, "G1"), "General");
    EXPECT_EQ(format_of(cells, "H3"), "General");
}

// The tolerance allows for rounding in stored widths: 22 accepts 21.25 to 22.75. A missing column
// ends this helper but not the calling test.
void expect_widths(const json& widths, double width) {
    for (const std::string col : {"A", "B", "C", "D", "E", "F"}) {
        ASSERT_TRUE(widths.contains(col)) << col;
        EXPECT_NEAR(widths[col].get<double>(), width, 0.75) << col;
    }
    EXPECT_FALSE(widths.contains("G"));
    EXPECT_FALSE(widths.contains("H"));
}

// Blank cells come back as empty strings, so a formatted but unused row equals six of them. The
// cells A to F of the row must be present in the read-back, because a const json cannot add a
// missing key.
std::vector<std::string> row_values(const json& cells, int row) {
    std::vector<std::string> out;
    for (char col = 'A'; col <= 'F'; ++col) {
        const json& v = cells[std::string(1, col) + std::to_string(row)]["value"];
        out.push_back(v.is_null() ? "" : v.get<std::string>());
    }
    return out;
}

TEST(CreditTemplates, InvoiceTemplate) {
    test::TestSettings settings;
    const fs::path file = settings.root() / "faktur.xlsx";
    EXPECT_EQ(generate_template_excel_faktur(file), file);

    const json book = test::read_back_with_openpyxl(file);
    ASSERT_EQ(book.size(), 1u);
    EXPECT_EQ(book[0]["title"], "Data Kredit Faktur");
    const json& cells = book[0]["cells"];
    EXPECT_EQ(row_values(cells, 1), kColumns);
    EXPECT_EQ(row_values(cells, 2), (std::vector<std::string>{"TestMode", "Januari", "2025", "Januari", "2026", "Kredit"}));
    EXPECT_EQ(row_values(cells, 3),
              (std::vector<std::string>{"01002600000012345", "Juni", "2026", "Juli", "2026", "Kredit"}));
    // The type "s" means the year is stored as a string; a number 2025 would not fit the text
    // format of its column.
    EXPECT_EQ(cells["C2"]["type"], "s");
    // Row 4 is formatted but must hold no value, or it would count as a third sample row.
    EXPECT_EQ(row_values(cells, 4), std::vector<std::string>(6, ""));
    EXPECT_EQ(cells["H3"]["value"], "<<Penting: isi mulai dari baris kedua! Format teks tanpa spasi/strip.");
    // The note stands outside the table and must not look like part of its header.
    EXPECT_TRUE(cells["H3"]["fill"].is_null());
    expect_header_style_only_on_a1_to_f1(cells);
    expect_text_format_on_a1_to_f100(cells);
    expect_widths(book[0]["widths"], 22);
}

TEST(CreditTemplates, OtherDocumentsTemplate) {
    test::TestSettings settings;
    const fs::path file = settings.root() / "doklain.xlsx";
    EXPECT_EQ(generate_template_excel_doklain(file), file);

    const json book = test::read_back_with_openpyxl(file);
    ASSERT_EQ(book.size(), 1u);
    EXPECT_EQ(book[0]["title"], "Data Kredit Dokumen Lain");
    const json& cells = book[0]["cells"];
    EXPECT_EQ(row_values(cells, 1), kColumns);
    EXPECT_EQ(row_values(cells, 2),
              (std::vector<std::string>{"012.345-26.67891234", "Juni", "2026", "Juli", "2026", "Kredit"}));
    EXPECT_EQ(cells["C2"]["type"], "s");
    EXPECT_EQ(row_values(cells, 3), std::vector<std::string>(6, ""));
    // This template carries no note, so any value in column H would be one left over from the
    // invoice layout.
    for (const auto& [ref, cell] : cells.items()) {
        if (ref[0] == 'H') {
            EXPECT_TRUE(cell["value"].is_null()) << ref;
        }
    }
    expect_header_style_only_on_a1_to_f1(cells);
    expect_text_format_on_a1_to_f100(cells);
    expect_widths(book[0]["widths"], 24);
}

TEST(CreditTemplates, ReplacesAFileOfThatNameAndFailsLoudlyWhereItCannotWrite) {
    test::TestSettings settings;
    const fs::path file = settings.root() / "t.xlsx";
    // The old content is not even a workbook, so the generator must replace the file rather than
    // open and edit it.
    test::write_file(file, "not a workbook");
    generate_template_excel_doklain(file);
    EXPECT_EQ(test::read_back_with_openpyxl(file)[0]["title"], "Data Kredit Dokumen Lain");
    // The parent folder is not created on the way; the failure reaches the caller as an exception.
    EXPECT_THROW(generate_template_excel_faktur(settings.root() / "no-such-folder" / "t.xlsx"), xlsx::WriteError);
}

TEST(CreditTemplates, ReadBackAsACreditWorkbookTheFormattedBlankRowsAreNoRows) {
    test::TestSettings settings;
    const fs::path file = settings.root() / "faktur.xlsx";
    generate_template_excel_faktur(file);
    const xlsx::Table t = xlsx::read_first_sheet(file);
    // H3 widens the table: the note is a cell with a value, as for any reader of the sheet
    EXPECT_EQ(std::vector<std::string>(t.columns.begin(), t.columns.begin() + 6), kColumns);
    // Rows 2 to 100 are formatted, yet only the two with values may count. Otherwise an import of
    // the template would see 97 empty entries.
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(t.cell(0, 0), "TestMode");
    EXPECT_EQ(t.cell(1, 0), "01002600000012345");
    EXPECT_EQ(t.cell(0, 2), "2025");

    generate_template_excel_doklain(file);
    const xlsx::Table d = xlsx::read_first_sheet(file);
    // Without a note in column H the header is exactly the six columns, so no slice is needed
    // here.
    EXPECT_EQ(d.columns, kColumns);
    ASSERT_EQ(d.rows.size(), 1u);
    EXPECT_EQ(d.cell_or(0, 5, xlsx::kEmptyCellText), "Kredit");
}

TEST(CreditTemplates, ColumnCheck) {
    test::TestSettings settings;
    struct Case {
        const char* name;
        std::vector<std::string> header;
        // Holds the expected message, and its absence stands for a header that passes.
        std::optional<std::string> text;  // none: all present
    };
    const Case cases[] = {
        {"all present", kColumns, std::nullopt},
        {"extra columns around them", {"No", "NomorFaktur", "MasaAsal", "TahunAsal", "MasaTujuan", "TahunTujuan", "Aksi", "X"},
         std::nullopt},
        {"another order", {"Aksi", "TahunTujuan", "MasaTujuan", "TahunAsal", "MasaAsal", "NomorFaktur"}, std::nullopt},
        {"letter case counts", {"nomorfaktur", "MasaAsal", "TahunAsal", "MasaTujuan", "TahunTujuan", "Aksi"},
         "Kolom hilang: NomorFaktur"},
        {"a trailing blank counts", {"NomorFaktur", "MasaAsal", "TahunAsal", "MasaTujuan", "TahunTujuan", "Aksi "},
         "Kolom hilang: Aksi"},
        {"several missing, in the required order", {"TahunAsal", "Aksi"},
         "Kolom hilang: NomorFaktur, MasaAsal, MasaTujuan, TahunTujuan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = settings.root() / "check.xlsx";
        // A header without data rows is enough, since the check concerns column names alone. The
        // same file is overwritten for each case.
        xlsx::write_table({c.header, {}}, file);
        const auto problem = periksa_kolom(file, kColumns);
        if (!c.text) {
            EXPECT_FALSE(problem.has_value());
            continue;
        }
        // The result is dereferenced below, so a missing problem has to end the test here.
        ASSERT_TRUE(problem.has_value());
        EXPECT_EQ(problem->kind, platform::BoxKind::warning);
        EXPECT_EQ(problem->title, "Format Salah");
        EXPECT_EQ(problem->text, *c.text);
    }
    test::write_file(settings.root() / "broken.xlsx", "plain text");
    const auto unreadable = periksa_kolom(settings.root() / "broken.xlsx", kColumns);
    ASSERT_TRUE(unreadable.has_value());
    // A file that cannot be read is an error, while a readable one with wrong columns is a
    // warning. The two must stay apart, as the user has to do different things about them.
    EXPECT_EQ(unreadable->kind, platform::BoxKind::error);
    EXPECT_EQ(unreadable->title, "Error File");
    EXPECT_NE(unreadable->text.find("Bukan file Excel"), std::string::npos);
}

TEST(CreditTemplates, SaveDialogChoiceByKind) {
    EXPECT_TRUE(pilihan_template("faktur").invoice);
    EXPECT_EQ(pilihan_template("faktur").suggested_name, "Template_Kredit_Faktur_Pellum.xlsx");
    EXPECT_EQ(pilihan_template("faktur").dialog_title, "Simpan Template Excel (Faktur Pajak)");
    // Only the exact word "faktur" selects the invoice template. Another letter case, a shortened
    // word and an empty string all fall back to other documents.
    for (const std::string other : {"doklain", "dok", "Faktur", ""}) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(pilihan_template(other).invoice);
        EXPECT_EQ(pilihan_template(other).suggested_name, "Template_Kredit_DokLain_Pellum.xlsx");
        EXPECT_EQ(pilihan_template(other).dialog_title, "Simpan Template Excel (Dokumen Lain)");
    }
}

}  // namespace
}  // namespace pellum::services
