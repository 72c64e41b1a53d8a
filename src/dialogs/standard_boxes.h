#pragma once
// The toolkit's own message boxes: a Yes/No question, or a notice (information,
// warning, error) with one OK button. They stand above every other window.

#include <QString>

#include <string>

#include "platform/message_box.h"

class QWidget;

namespace pellum::dialogs {

// On the GUI thread: shows the box owned by `parent` (none: the whole
// application is blocked) and returns once it is closed. Closing a question
// counts as No. unavailable when the box could not be shown.
platform::BoxAnswer tampilkan_kotak_standar(QWidget* parent, platform::BoxKind kind, const QString& judul,
                                            const QString& pesan);

// From any thread: the same box without owner, asked on the GUI thread while the
// caller waits; unavailable when no desktop application runs.
platform::BoxAnswer tanya_kotak_standar(platform::BoxKind kind, const std::string& judul, const std::string& pesan);

}  // namespace pellum::dialogs
