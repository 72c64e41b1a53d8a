/*
 * Writes text through a TextRedirector, directly and as the buffer of a std::ostream, and checks
 * what arrives in the text widget.
 */
#include "dialogs/text_redirector.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QScrollBar>

#include <ostream>

#include "qt_app.h"

namespace pellum::dialogs {
namespace {

TEST(TextRedirector, AppendsAtTheEndAndStaysReadOnly) {
    test::ensure_qt_app();
    QPlainTextEdit widget;
    // Read-only stops typing, not text added by the program, so the redirector must not have to
    // lift it.
    widget.setReadOnly(true);
    widget.resize(200, 60);
    widget.show();
    TextRedirector redirector(&widget);
    redirector.write("[09:05:07] [WAIT] satu\n");
    redirector.write("dua ✅\n");
    redirector.flush();
    EXPECT_EQ(widget.toPlainText(), QStringLiteral("[09:05:07] [WAIT] satu\ndua ✅\n"));
    EXPECT_TRUE(widget.isReadOnly());
}

TEST(TextRedirector, AStreamPointedAtItWritesIntoTheWidgetAndScrolls) {
    test::ensure_qt_app();
    QPlainTextEdit widget;
    widget.setReadOnly(true);
    // Far too low for 50 lines, which gives the scroll bar a range.
    widget.resize(200, 60);
    widget.show();
    TextRedirector redirector(&widget);
    std::ostream out(&redirector);
    for (int i = 0; i < 50; ++i) out << "baris " << i << '\n';
    out.flush();
    EXPECT_TRUE(widget.toPlainText().endsWith(QStringLiteral("baris 49\n")));
    // Without a range the next check would hold trivially as 0 == 0.
    EXPECT_GT(widget.verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(widget.verticalScrollBar()->value(), widget.verticalScrollBar()->maximum());
}

// The redirector may outlive its widget: it must notice the deletion, report a null widget and
// drop the text.
TEST(TextRedirector, AGoneWidgetSwallowsTheText) {
    test::ensure_qt_app();
    auto* widget = new QPlainTextEdit;
    TextRedirector redirector(widget);
    delete widget;
    redirector.write("hilang\n");
    EXPECT_EQ(redirector.widget(), nullptr);
}

}  // namespace
}  // namespace pellum::dialogs
