#pragma once
// Our own Indonesian texts on the toolkit's dialogs and boxes. Debian ships no
// Indonesian translation of the toolkit, which would otherwise show its English
// ("Look in", "File name", "Yes", "Cancel") inside an Indonesian program.

#include <QString>

class QFileDialog;

namespace pellum::dialogs {

// Installs, once per application, the texts of the toolkit's standard buttons
// ("Ya", "Tidak", "Batal", ...) and of its file dialog's own lists and questions.
// Safe to call before every dialog; does nothing without an application.
void use_indonesian_dialog_texts();

// The file dialog drawn by the toolkit itself (a desktop's native one would speak
// the desktop's language) with our labels; `accept` is the confirm button's text.
void label_in_indonesian(QFileDialog& dialog, const QString& accept);

}  // namespace pellum::dialogs
