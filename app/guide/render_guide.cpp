// Build-time tool: renders the user guide's source text (Markdown) to the PDF that
// ships beside the program. Usage: render_guide <source.md> <output.pdf>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QUrl>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include <cstdio>

namespace {

void fit_pictures(QTextDocument& document, qreal width) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextImageFormat picture = fragment.charFormat().toImageFormat();
            if (!picture.isValid()) continue;
            const QImage image = document.resource(QTextDocument::ImageResource, QUrl(picture.name())).value<QImage>();
            if (image.isNull() || image.width() <= width) continue;
            picture.setWidth(width);
            picture.setHeight(width * image.height() / image.width());
            QTextCursor cursor(&document);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(picture);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <source.md> <output.pdf>\n", argv[0]);
        return 2;
    }
    // Runs during the build, where there is no display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int app_argc = 1;
    QGuiApplication app(app_argc, argv);

    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    QTextDocument guide;
    QFont font(QStringLiteral("DejaVu Sans"), 11);
    // No ligatures: text searched or copied from the PDF reads "file", not "ﬁle".
    font.setStyleStrategy(QFont::PreferNoShaping);
    guide.setDefaultFont(font);
    // Pictures are named relative to the source text.
    guide.setMetaInformation(QTextDocument::DocumentUrl,
                             QUrl::fromLocalFile(QFileInfo(source).absolutePath() + QLatin1Char('/')).toString());
    guide.setMarkdown(QString::fromUtf8(source.readAll()));

    const QString output = QString::fromLocal8Bit(argv[2]);
    {
        QPdfWriter pdf(output);
        pdf.setTitle(QStringLiteral("Buku Panduan Pengguna Pellum by Dravo"));
        pdf.setCreator(QStringLiteral("Pellum by Dravo"));
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 18, 18, 18),
                                      QPageLayout::Millimeter));
        pdf.setResolution(300);
        // Laid out on a page of 96 units an inch, which print() scales onto the PDF's page;
        // screenshots are wider than that page, so each is scaled to the text's width.
        const QSizeF page = pdf.pageLayout().paintRect(QPageLayout::Inch).size() * 96;
        guide.setPageSize(page);
        fit_pictures(guide, page.width() - 2 * guide.documentMargin());
        guide.print(&pdf);
    }
    if (QFile(output).size() == 0) {
        std::fprintf(stderr, "nothing written to %s\n", argv[2]);
        return 1;
    }
    return 0;
}
