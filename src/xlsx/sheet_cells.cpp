/*
 * Reads one sheet part as a stream of XML events and builds a table of cell texts from it.
 * SheetHandler follows the nesting depth to find rows and cells, and gathers each cell's type,
 * style and value in a single reused CellEvents. When the cell closes, that record is turned into
 * text, by way of the shared strings or the number formats in SheetContext, and handed to the
 * TableBuilder. Positions come from the "r" attributes, or from running counters where these are
 * absent. Invalid positions and shared string numbers end the read with a ReadError.
 */
#include "xlsx/sheet_cells.h"

#include <charconv>

#include "xlsx/ascii_trim.h"
#include "xlsx/number_text.h"
#include "xlsx/ooxml_xml.h"
#include "xlsx/read_error.h"
#include "xlsx/string_item.h"
#include "xlsx/table_from_cells.h"
#include "xlsx/xml_stream.h"

namespace pellum::xlsx {

namespace {

// Counts, not last indexes: a row number as written may equal kMaxRows, while an index from 0 must
// stay below it.
constexpr std::uint32_t kMaxRows = 1048576;
constexpr std::uint32_t kMaxColumns = 16384;

[[noreturn]] void damaged(std::string_view part_name, const std::string& what) {
    throw ReadError("Workbook rusak: " + what + " di " + std::string(part_name) + ".");
}

// Accepts digits only, apart from surrounding blanks: " 7 " gives 7, while "", "-1", "12a" and a
// number too big for 64 bits give false. `out` may already have been written when the answer is
// false ("12a" leaves 12), so use it only after true.
bool parse_index(std::string_view s, std::uint64_t& out) {
    s = ascii_trimmed(s);
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

// The column of a reference such as "AB12", from 0; none when it has no letters.
std::optional<std::uint32_t> column_of(std::string_view ref, std::string_view part_name) {
    std::uint32_t column = 0;
    std::size_t letters = 0;
    for (char c : ref) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c < 'A' || c > 'Z') break;
        // Three letters are enough for the last column, "XFD"; stopping here also keeps the sum
        // below from overflowing on a long run of letters.
        if (++letters > 3) damaged(part_name, "alamat sel \"" + std::string(ref) + "\" tidak sah");
        // Base 26 with digits 1 to 26, as there is no zero letter. "AB12" goes 1, then 1 * 26 + 2
        // = 28, and returns 27; "XFD" reaches 16384, which is still allowed, and "XFE" is refused.
        column = column * 26 + static_cast<std::uint32_t>(c - 'A' + 1);
    }
    if (letters == 0) return std::nullopt;
    if (column > kMaxColumns) damaged(part_name, "alamat sel \"" + std::string(ref) + "\" tidak sah");
    return column - 1;
}

// What one <c> element held, gathered while it was read.
struct CellEvents {
    std::string type;   // the "t" attribute
    std::string style;  // the "s" attribute
    bool has_value = false;
    std::string value;  // text of the first <v>
    bool has_inline = false;
    std::string inline_text;  // text of the first <is>
};

// The shared string a cell of type "s" shows; none when it holds no value.
const std::string* shared_text(const CellEvents& c, const SheetContext& context, std::string_view part_name) {
    if (!c.has_value) return nullptr;
    std::uint64_t index = 0;
    // An empty <v> also ends here: it counts as a value, but its text is no index.
    if (!parse_index(c.value, index) || index >= context.shared_strings.size()) {
        damaged(part_name, "teks bersama nomor \"" + c.value + "\" tidak ada");
    }
    // Points into the context's strings instead of copying, so they must stay in place while the
    // pointer is in use.
    return &context.shared_strings[index];
}

// The text of a cell of any other type.
std::string value_text(const CellEvents& c, const SheetContext& context) {
    const std::string_view type = c.type;
    const std::string_view stored = c.value;
    // Inline text also counts without the "inlineStr" type, provided the cell has no <v>.
    if (type == "inlineStr" || (!c.has_value && c.has_inline)) return c.inline_text;
    if (type == "str" || type == "e" || type == "d") return decode_escapes(stored);
    if (type == "b") {
        const std::string_view b = ascii_trimmed(stored);
        if (b == "1" || b == "true") return "TRUE";
        if (b == "0" || b == "false") return "FALSE";
        // Any other content is shown as written, without the blanks around it.
        return std::string(b);
    }
    if (!c.has_value) return {};
    std::uint64_t style = 0;
    // A missing or malformed style index means a plain number, not a damaged file.
    const NumberKind kind = parse_index(c.style, style) ? context.formats.kind(style) : NumberKind::number;
    if (kind != NumberKind::number) {
        double serial = 0;
        const std::string_view s = ascii_trimmed(stored);
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), serial);
        if (ec == std::errc() && end == s.data() + s.size()) {
            // With a date style and days counted from 1900, "45292" becomes "2024-01-01". A serial
            // that does not parse completely, or that date_text gives no text for, falls through
            // to the plain number text.
            if (auto text = date_text(serial, context.date1904, kind)) return *text;
        }
    }
    return number_text(stored);
}

// Depths of the elements that matter: worksheet, sheetData, row, c, then v or is.
enum Depth { kRoot = 1, kData = 2, kRow = 3, kCell = 4, kCellChild = 5 };

// Walks the sheet's events: the first <sheetData> of the <worksheet>, its rows,
// their cells; every cell with a value goes to the table at once.
class SheetHandler final : public XmlHandler {
public:
    SheetHandler(std::string_view part_name, const SheetContext& context)
        : part_name_(part_name), context_(context), table_(context.text_budget) {}

    void start(const char* name, const char** attributes) override {
        // Raised before the switch here and lowered after the switch in end(), so both see the
        // same depth for the same element. A <c> in its normal place is at depth 4 in both.
        ++depth_;
        const std::string_view local = local_name(name);
        switch (depth_) {
            case kRoot: in_worksheet_ = local == "worksheet"; break;
            case kData:
                // data_seen_ is never reset, so a second <sheetData> is skipped with all its rows.
                in_data_ = in_worksheet_ && !data_seen_ && local == "sheetData";
                data_seen_ = data_seen_ || in_data_;
                break;
            case kRow:
                in_row_ = in_data_ && local == "row";
                if (in_row_) start_row(attributes);
                break;
            case kCell:
                in_cell_ = in_row_ && local == "c";
                if (in_cell_) start_cell(attributes);
                break;
            case kCellChild:
                if (!in_cell_) break;
                // Only the first <v> sets in_value_; the text of a further one is dropped because
                // the flag was cleared when the first closed.
                if (local == "v" && !cell_.has_value) {
                    cell_.has_value = in_value_ = true;
                } else if (local == "is" && !cell_.has_inline) {
                    cell_.has_inline = in_inline_ = true;
                }
                break;
            default:
                // Elements inside <is> are passed on to item_, which works out the text they make
                // up; <is> itself is not passed on.
                if (in_inline_) item_.start(local);
        }
    }

    void end() override {
        switch (depth_) {
            case kRoot: in_worksheet_ = false; break;
            case kData: in_data_ = false; break;
            case kRow: in_row_ = false; break;
            case kCell:
                // The cell is converted only now, since its value and inline text are complete
                // only when it closes.
                if (in_cell_) end_cell();
                in_cell_ = false;
                break;
            case kCellChild:
                if (in_inline_) cell_.inline_text = item_.take();
                in_value_ = in_inline_ = false;
                break;
            default:
                if (in_inline_) item_.end();
        }
        --depth_;
    }

    void text(std::string_view piece) override {
        if (in_value_ && depth_ == kCellChild) {
            // Appended, not assigned, because the text of one element may arrive in several
            // pieces.
            cell_.value += piece;
        } else if (in_inline_) {
            item_.text(piece);
        }
    }

    Table finish() && { return std::move(table_).finish(); }

private:
    void start_row(const char** attributes) {
        // A row without "r" follows the one before it: after r="5" (index 4) the next is index 5.
        // An explicit number replaces the counter and sets where counting goes on.
        std::uint64_t row_index = next_row_;
        if (const char* r = attribute_value(attributes, "r")) {
            std::uint64_t number = 0;
            if (!parse_index(r, number) || number == 0 || number > kMaxRows) {
                damaged(part_name_, "nomor baris \"" + std::string(r) + "\" tidak sah");
            }
            row_index = number - 1;
        }
        // Reached only by counting: a row without "r" after row 1048576 would have index 1048576.
        if (row_index >= kMaxRows) damaged(part_name_, "baris melebihi batas lembar kerja");
        row_ = static_cast<std::uint32_t>(row_index);
        next_row_ = row_index + 1;
        next_column_ = 0;
    }

    void start_cell(const char** attributes) {
        std::uint32_t column = next_column_;
        if (const char* r = attribute_value(attributes, "r")) {
            // Only the letters are used; the row comes from the enclosing <row>. A reference
            // without letters keeps the running column, so after "C5" (column 2) such a cell lands
            // in column 3.
            if (auto found = column_of(r, part_name_)) column = *found;
        }
        if (column >= kMaxColumns) damaged(part_name_, "kolom melebihi batas lembar kerja");
        column_ = column;
        next_column_ = column + 1;
        // cell_ is reused for every cell, so all of it must be reset. A leftover has_value would
        // make the next cell ignore its own <v> and show the earlier text.
        cell_.type.clear();
        cell_.style.clear();
        cell_.value.clear();
        cell_.inline_text.clear();
        cell_.has_value = cell_.has_inline = false;
        if (const char* t = attribute_value(attributes, "t")) cell_.type = t;
        if (const char* style = attribute_value(attributes, "s")) cell_.style = style;
    }

    void end_cell() {
        CellText cell{row_, column_};
        if (cell_.type == "s") {
            cell.shared = shared_text(cell_, context_, part_name_);
        } else {
            cell.own = value_text(cell_, context_);
        }
        // Cells that show nothing, such as blanks that carry only a style, are not added to the
        // table.
        if (!cell.text().empty()) table_.add(std::move(cell));
    }

    // A view and a reference, not copies: the part name and the context must outlive the handler.
    std::string_view part_name_;
    const SheetContext& context_;
    TableBuilder table_;
    int depth_ = 0;
    bool in_worksheet_ = false, data_seen_ = false, in_data_ = false, in_row_ = false, in_cell_ = false;
    bool in_value_ = false, in_inline_ = false;
    std::uint64_t next_row_ = 0;
    std::uint32_t row_ = 0, column_ = 0, next_column_ = 0;
    CellEvents cell_;
    StringItemText item_;
};

}  // namespace

std::optional<Table> read_sheet_table(const PackageParts& package, const std::string& part_name,
                                      const SheetContext& context) {
    SheetHandler handler(part_name, context);
    // On false the handler is discarded with whatever it gathered, and the caller gets no table
    // rather than an empty one.
    if (!stream_xml(package, part_name, handler)) return std::nullopt;
    return std::move(handler).finish();
}

}  // namespace pellum::xlsx
