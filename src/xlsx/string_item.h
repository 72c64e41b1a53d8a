#pragma once
// The text of a string in a sheet or in the shared string table.

#include <string>
#include <string_view>

namespace pellum::xlsx {

// Text of an <si> or <is> element, gathered from the events inside it: its <t>,
// or the first <t> of every rich-text run <r> in order; phonetic runs (<rPh>)
// are reading aids, not text, and are skipped.
class StringItemText {
public:
    // An element opens or closes inside the item (not the item itself).
    void start(std::string_view local_name);
    void end();
    void text(std::string_view piece);
    // The item's text with escapes undone; the collector starts afresh.
    std::string take();

private:
    int depth_ = 0;         // open elements inside the item
    int gathering_at_ = 0;  // depth of the <t> whose text is taken, or 0
    bool in_run_ = false;
    bool run_text_taken_ = false;
    std::string raw_;
};

// Undoes the _xHHHH_ escapes that spreadsheets write for characters XML cannot
// carry ("_x000D_" is a carriage return, "_x005F_" a literal underscore).
std::string decode_escapes(std::string_view text);

}  // namespace pellum::xlsx
