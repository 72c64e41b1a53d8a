/*
 * Builds the fonts, buttons, labels and style rules the dialogs share. Colour pairs go through
 * pick, which asks dialog_appearance for light or dark at that moment. The result is fixed into
 * the widget's style sheet or palette, so a later set_dialog_appearance affects only what is built
 * afterwards.
 */
#include "dialogs/dialog_style.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace pellum::dialogs {
namespace {

// Empty means the application's palette decides. It has no lock, so it belongs to the GUI thread.
std::optional<Appearance> chosen_appearance;

}  // namespace

Appearance dialog_appearance() {
    if (chosen_appearance) return *chosen_appearance;
    // Lightness runs from 0 to 255: a window colour of #242424 gives 36 and counts as dark,
    // #ebebeb gives 235 and counts as light.
    return QApplication::palette().color(QPalette::Window).lightness() < 128 ? Appearance::dark : Appearance::light;
}

void set_dialog_appearance(std::optional<Appearance> appearance) { chosen_appearance = appearance; }

QString pick(ColourPair pair) {
    return QString::fromLatin1(dialog_appearance() == Appearance::dark ? pair.dark : pair.light);
}

QFont roboto(int pixel_size, bool bold) {
    QFont font(QStringLiteral("Roboto"));
    font.setPixelSize(pixel_size);
    font.setBold(bold);
    return font;
}

QPushButton* make_button(const QString& text, ButtonFill fill, const QFont& font, int width, int height) {
    // "&" would mark a shortcut letter; the text is shown as written.
    auto* button = new QPushButton(QString(text).replace(QLatin1Char('&'), QStringLiteral("&&")));
    button->setFont(font);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    // A width of 0 or less leaves the width to the layout; the height is fixed in either case.
    if (width > 0) button->setFixedWidth(width);
    button->setFixedHeight(height);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: #ffffff; border: none; border-radius: 6px; "
                                         "padding: 0 8px; } QPushButton:hover { background: %2; }")
                              .arg(QString::fromLatin1(fill.fill), QString::fromLatin1(fill.hover)));
    return button;
}

QLabel* make_label(const QString& text, const QFont& font, ColourPair colour) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; background: transparent; }").arg(pick(colour)));
    return label;
}

QCheckBox* make_check_box(const QString& text, const QFont& font, ColourPair colour, ColourPair background) {
    auto* box = new QCheckBox(QString(text).replace(QLatin1Char('&'), QStringLiteral("&&")));
    box->setFont(font);
    box->setFocusPolicy(Qt::NoFocus);
    box->setCursor(Qt::PointingHandCursor);
    // Colours through the palette, so that the style still draws the tick box itself.
    QPalette palette = box->palette();
    palette.setColor(QPalette::WindowText, QColor(pick(colour)));
    palette.setColor(QPalette::Window, QColor(pick(background)));
    // These two pairs are for the tick box itself: Base for its field and Text for the mark, as
    // far as the active style uses those roles.
    palette.setColor(QPalette::Base, QColor(pick({"#ffffff", "#334155"})));
    palette.setColor(QPalette::Text, QColor(pick({"#059669", "#10b981"})));
    box->setPalette(palette);
    return box;
}

// The "#name" selector keeps the rule off child widgets, so the widget's object name must equal
// `object_name`. For "confirmCard" with the card colours and radius 12, light gives "#confirmCard
// { background: #ffffff; border-radius: 12px; }".
QString rounded_background(const QString& object_name, ColourPair background, int radius) {
    return QStringLiteral("#%1 { background: %2; border-radius: %3px; }").arg(object_name, pick(background)).arg(radius);
}

}  // namespace pellum::dialogs
