#pragma once
// The look every desktop dialog shares: the light or dark appearance, colours
// given as light/dark pairs, the Roboto font, filled buttons with a hover colour.

#include <QFont>
#include <QString>

#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace pellum::dialogs {

enum class Appearance { light, dark };

// A colour for each appearance, as "#rrggbb".
struct ColourPair {
    const char* light;
    const char* dark;
};

// The appearance set by set_dialog_appearance, else the one the application's
// palette shows (a dark window colour means dark). GUI thread only.
Appearance dialog_appearance();
// nullopt: follow the application's palette again.
void set_dialog_appearance(std::optional<Appearance> appearance);

QString pick(ColourPair pair);

namespace colours {
inline constexpr ColourPair window{"#ebebeb", "#242424"};
inline constexpr ColourPair text{"#1f2937", "#dce4ee"};
inline constexpr ColourPair card{"#ffffff", "#1e293b"};
inline constexpr ColourPair heading{"#0f2b5c", "#38bdf8"};
inline constexpr ColourPair message{"#334155", "#e2e8f0"};
}  // namespace colours

struct ButtonFill {
    const char* fill;
    const char* hover;
};

namespace buttons {
inline constexpr ButtonFill approve{"#10b981", "#059669"};
inline constexpr ButtonFill cancel{"#ef4444", "#dc2626"};
inline constexpr ButtonFill navy{"#0f2b5c", "#1e3a8a"};
inline constexpr ButtonFill neutral{"#64748b", "#475569"};
}  // namespace buttons

// "Roboto" at `pixel_size` pixels.
QFont roboto(int pixel_size, bool bold = false);

// A button with white text on `fill`; takes no keyboard focus, so that a stray
// key press never answers a dialog.
QPushButton* make_button(const QString& text, ButtonFill fill, const QFont& font, int width, int height);

// A label that shows `text` as it is: never read as markup.
QLabel* make_label(const QString& text, const QFont& font, ColourPair colour);

// A check box in `colour` on `background`; takes no keyboard focus.
QCheckBox* make_check_box(const QString& text, const QFont& font, ColourPair colour, ColourPair background);

// Style sheet rule for the widget named `object_name`: background and corner radius.
QString rounded_background(const QString& object_name, ColourPair background, int radius);

}  // namespace pellum::dialogs
