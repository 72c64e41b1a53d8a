/*
 * Checks how Indonesian number text becomes an Angka, a variant of a 64-bit integer and a double,
 * first for single texts and then for amounts found in numbered table rows. Both suites are
 * parameterised: each case carries its input and expected result, and one test body runs them all.
 * Comparing variants compares the held type as well as the value, so expectations are built with
 * whole() or fractional().
 */
#include "modules/recap_numbers.h"

#include <gtest/gtest.h>

#include <ostream>

namespace pellum::modules {

// The kind is printed beside the value because 1500 and 1500.0 show the same digits, and a
// mismatch in kind alone would otherwise be unreadable in a failure message.
void PrintTo(const Angka& a, std::ostream* os) {
    std::visit([os](auto v) { *os << v << (std::is_same_v<decltype(v), double> ? " (fractional)" : " (whole)"); }, a);
}

namespace {

Angka whole(std::int64_t v) { return v; }
Angka fractional(double v) { return v; }

// Runs shrink to one plain space and both ends are trimmed. The no-break, ideographic and thin
// spaces take several bytes each in UTF-8, so a byte-wise isspace test would not cover them.
TEST(BersihkanSpasi, CollapsesEveryKindOfWhiteSpace) {
    EXPECT_EQ(bersihkan_spasi("  BUDI \t\n  SANTOSO \n"), "BUDI SANTOSO");
    EXPECT_EQ(bersihkan_spasi("\u00A0PT\u3000MAJU\u2009JAYA "), "PT MAJU JAYA");
    EXPECT_EQ(bersihkan_spasi(""), "");
    EXPECT_EQ(bersihkan_spasi(" \n\t "), "");
}

// "Unsigned" does not mean non-negative: "-1.500" gives -1500 in both columns. The difference is
// that the signed reader also accepts a trailing minus and brackets, and drops stray characters
// where the unsigned one gives 0.
struct ConversionCase {
    std::string text;
    Angka unsigned_result;
    Angka signed_result;
};

class Conversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(Conversion, ReadsIndonesianAmounts) {
    const auto& c = GetParam();
    EXPECT_EQ(ubah_ke_angka(c.text), c.unsigned_result) << "ubah_ke_angka(\"" << c.text << "\")";
    EXPECT_EQ(ubah_ke_angka_minus(c.text), c.signed_result) << "ubah_ke_angka_minus(\"" << c.text << "\")";
}

// Dots group thousands and a comma starts the decimals; the comma alone decides the kind, so "12,"
// is fractional 12.0. For the signed reader "1e5" loses its letter and becomes 15, and "1,5e3"
// becomes 1,53. A closing bracket without its opening one does not negate, and two commas give 0
// in both.
INSTANTIATE_TEST_SUITE_P(
    Table, Conversion,
    ::testing::Values(ConversionCase{"0", whole(0), whole(0)},
                      ConversionCase{"2.345.678", whole(2345678), whole(2345678)},
                      ConversionCase{"2.345.678,91", fractional(2345678.91), fractional(2345678.91)},
                      ConversionCase{"12,5", fractional(12.5), fractional(12.5)},
                      ConversionCase{"12,", fractional(12.0), fractional(12.0)},
                      ConversionCase{"-1.500", whole(-1500), whole(-1500)},
                      ConversionCase{"1.500-", whole(0), whole(-1500)},
                      ConversionCase{"(1.234,50)", whole(0), fractional(-1234.5)},
                      ConversionCase{"2.500.000)", whole(0), whole(2500000)},
                      ConversionCase{"Rp 1.000", whole(0), whole(1000)},
                      ConversionCase{"1 000", whole(0), whole(1000)},
                      ConversionCase{"1,2,3", whole(0), whole(0)},
                      ConversionCase{".", whole(0), whole(0)},
                      ConversionCase{"(", whole(0), whole(0)},
                      ConversionCase{"", whole(0), whole(0)},
                      // beyond the table: a zero decimal part stays fractional, signs, odd syntax
                      ConversionCase{"1.500,00", fractional(1500.0), fractional(1500.0)},
                      ConversionCase{"+7", whole(7), whole(7)},
                      ConversionCase{",5", fractional(0.5), fractional(0.5)},
                      ConversionCase{"1e5", whole(0), whole(15)},
                      ConversionCase{"1,5e3", whole(0), fractional(1.53)},
                      ConversionCase{"inf", whole(0), whole(0)},
                      ConversionCase{"\n 3.000 \t", whole(3000), whole(3000)},
                      // past 64 bits: still read, as a fractional value
                      ConversionCase{"99.999.999.999.999.999.999", fractional(99999999999999999999.0),
                                     fractional(99999999999999999999.0)}));

struct TableCase {
    std::string reader;  // "unsigned" or "signed"
    std::string row;
    std::vector<std::string> lines;
    Angka result;
};

class TableReader : public ::testing::TestWithParam<TableCase> {};

TEST_P(TableReader, FindsTheRowsAmount) {
    const auto& c = GetParam();
    // Any reader text other than "signed" runs the unsigned reader, so a misspelt name would not
    // be reported.
    const Angka got = c.reader == "signed" ? ambil_nominal_tabel_minus(c.row, c.lines) : ambil_nominal_tabel(c.row, c.lines);
    EXPECT_EQ(got, c.result);
}

// The label must match in full, so row "1" ignores "11." and "21.". When its own line has no
// amount, the following lines are searched, but row "4" gives 0 rather than take the 100 of row 5.
// The unsigned reader drops a minus in the text. On following lines the signed one wants a minus
// or brackets: it passes over "= 1.000" and takes "(2.000)" as -2000. An absent row or an empty
// list gives 0.
INSTANTIATE_TEST_SUITE_P(
    Table, TableReader,
    ::testing::Values(
        TableCase{"unsigned", "1", {"1. Gaji 60.000.000"}, whole(60000000)},
        TableCase{"unsigned", "1", {"1.", "60.000.000"}, whole(60000000)},
        TableCase{"unsigned", "3", {"3. Tunjangan", "lainnya", "250.000"}, whole(250000)},
        TableCase{"unsigned", "3", {"3. Tunjangan", "= 250.000"}, whole(250000)},
        TableCase{"unsigned", "4", {"4. Honorarium", "5. Premi 100"}, whole(0)},
        TableCase{"unsigned", "7", {"7. Bonus", "8."}, whole(8)},
        TableCase{"unsigned", "7", {"7. Bonus -1.500.000"}, whole(1500000)},
        TableCase{"unsigned", "1", {"11. Zakat 500", "21. PPh 700", "Rp 1.000"}, whole(0)},
        TableCase{"unsigned", "2", {"2. Tunjangan PPh."}, whole(0)},
        TableCase{"signed", "23", {"23. PPh kurang (lebih) dipotong (1.250.000)"}, whole(-1250000)},
        TableCase{"signed", "23", {"23. PPh kurang (lebih) dipotong", "-1.250.000"}, whole(-1250000)},
        TableCase{"signed", "23", {"23. PPh kurang (lebih)", "1.250.000"}, whole(0)},
        TableCase{"unsigned", "5", {"1. Gaji 100", "2. Tunjangan 200"}, whole(0)},
        TableCase{"signed", "23", {}, whole(0)},
        TableCase{"unsigned", "5", {}, whole(0)},
        // beyond the table: quotes around the label, a later line of the same row, signed look-ahead
        TableCase{"unsigned", "6", {"\"6.\"Natura 1.000"}, whole(1000)},
        TableCase{"unsigned", "9", {"9. Biaya jabatan", "huruf", "huruf", "9. Biaya 4.000"}, whole(4000)},
        TableCase{"signed", "23", {"23. PPh kurang", "= 1.000", "(2.000)"}, whole(-2000)}));

}  // namespace
}  // namespace pellum::modules
