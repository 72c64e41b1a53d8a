/*
 * Turns stream output into text appended to a widget. The stream buffer has no storage of its own,
 * so single characters and blocks both go straight to write().
 */
#include "dialogs/text_redirector.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

namespace pellum::dialogs {

TextRedirector::TextRedirector(QPlainTextEdit* widget) : widget_(widget) {}

void TextRedirector::write(std::string_view text) {
    if (!widget_) return;
    widget_->setReadOnly(false);
    QTextCursor end(widget_->document());
    end.movePosition(QTextCursor::End);
    end.insertText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    widget_->verticalScrollBar()->setValue(widget_->verticalScrollBar()->maximum());
    widget_->setReadOnly(true);
}

TextRedirector::int_type TextRedirector::overflow(int_type ch) {
    // An end-of-file value carries no character to show; not_eof returns something else, which the
    // stream reads as success.
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    const char c = traits_type::to_char_type(ch);
    write(std::string_view(&c, 1));
    return ch;
}

std::streamsize TextRedirector::xsputn(const char* s, std::streamsize n) {
    write(std::string_view(s, static_cast<std::size_t>(n)));
    // The full count is reported even when the widget is gone, so the stream does not enter a
    // failed state.
    return n;
}

}  // namespace pellum::dialogs
