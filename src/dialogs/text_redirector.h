#pragma once
// A writer into a read-only text widget: point a stream at it (for instance
// std::cout.rdbuf(&redirector)) and what is written there shows in the widget.
// Use it only on the widget's own thread.

#include <QPointer>

#include <streambuf>
#include <string_view>

class QPlainTextEdit;

namespace pellum::dialogs {

class TextRedirector final : public std::streambuf {
public:
    explicit TextRedirector(QPlainTextEdit* widget);

    // Appends `text` at the end and scrolls to it; the widget stays read-only.
    // Does nothing once the widget is gone.
    void write(std::string_view text);
    // Nothing is held back, so there is nothing to flush.
    void flush() {}

    QPlainTextEdit* widget() const { return widget_; }

protected:
    int_type overflow(int_type ch) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;

private:
    QPointer<QPlainTextEdit> widget_;
};

}  // namespace pellum::dialogs
