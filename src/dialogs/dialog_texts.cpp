/*
 * Puts Indonesian text on the toolkit's dialogs in two ways. A translator with a fixed table
 * answers Qt's own lookups for buttons, tooltips and questions, while label_in_indonesian() sets a
 * file dialog's field labels and its two buttons directly. The second calls the first, so a caller
 * preparing a file dialog needs just that one call.
 */
#include "dialogs/dialog_texts.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QPointer>
#include <QTranslator>

#include <cstring>

namespace pellum::dialogs {
namespace {

struct Text {
    const char* context;
    const char* source;
    const char* indonesian;
};

// The toolkit's source texts of the buttons, file lists and questions our dialogs show.
constexpr Text kTexts[] = {
    {"QPlatformTheme", "OK", "OK"},
    {"QPlatformTheme", "&Yes", "&Ya"},
    {"QPlatformTheme", "&No", "&Tidak"},
    {"QPlatformTheme", "Cancel", "Batal"},
    {"QPlatformTheme", "Save", "Simpan"},
    {"QPlatformTheme", "Open", "Buka"},
    {"QPlatformTheme", "Close", "Tutup"},
    {"QFileDialog", "%1 already exists.\nDo you want to replace it?", "%1 sudah ada.\nGanti berkas tersebut?"},
    {"QFileDialog", "Back", "Kembali"},
    {"QFileDialog", "Forward", "Maju"},
    {"QFileDialog", "Parent Directory", "Folder Induk"},
    {"QFileDialog", "Create New Folder", "Buat Folder Baru"},
    {"QFileDialog", "List View", "Tampilan Daftar"},
    {"QFileDialog", "Detail View", "Tampilan Rincian"},
    {"QFileDialog", "New Folder", "Folder Baru"},
    {"QFileDialog", "My Computer", "Komputer"},
    {"QFileSystemModel", "Name", "Nama"},
    {"QFileSystemModel", "Size", "Ukuran"},
    {"QFileSystemModel", "Type", "Jenis"},
    {"QFileSystemModel", "Date Modified", "Tanggal Diubah"},
};

class IndonesianTexts final : public QTranslator {
public:
    using QTranslator::QTranslator;
    // A QTranslator that has loaded no file reports itself empty, and installTranslator() then
    // sends no LanguageChange event, so widgets already open would not be retranslated.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override {
        for (const auto& t : kTexts)
            if (std::strcmp(t.context, context) == 0 && std::strcmp(t.source, source) == 0)
                return QString::fromUtf8(t.indonesian);
        // A null string means "not known here": Qt goes on to the next translator and at last
        // falls back to the source text.
        return {};
    }
};

}  // namespace

void use_indonesian_dialog_texts() {
    // Turns null when the application is destroyed, so a later one gets its own translator even at
    // the same address.
    static QPointer<QCoreApplication> installed_on;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || installed_on == app) return;
    installed_on = app;
    // The application is the translator's parent and deletes it.
    QCoreApplication::installTranslator(new IndonesianTexts(app));
}

void label_in_indonesian(QFileDialog& dialog, const QString& accept) {
    use_indonesian_dialog_texts();
    // Comes before the labels, since this option decides which dialog they apply to.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Lihat di:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Nama berkas:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Jenis berkas:"));
    dialog.setLabelText(QFileDialog::Accept, accept);
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Batal"));
}

}  // namespace pellum::dialogs
