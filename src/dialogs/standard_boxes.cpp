/*
 * Builds a message box, shows it over the other windows and waits until the user has closed it.
 * tanya_kotak_standar takes a call from any thread to the GUI thread, where
 * tampilkan_kotak_standar builds the box and holds the caller until the box is destroyed. The
 * click handler writes the answer into a local variable of that waiting function. An exception on
 * either path becomes the unavailable answer, so callers handle a value and not a throw.
 */
#include "dialogs/standard_boxes.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>

#include "dialogs/dialog_texts.h"
#include "dialogs/dialog_wait.h"
#include "dialogs/gui_thread.h"

namespace pellum::dialogs {
namespace {

// The error kind leaves the switch and shares the final return with values outside the
// enumeration, so an unexpected kind still gets an icon.
QMessageBox::Icon icon_for(platform::BoxKind kind) {
    switch (kind) {
        case platform::BoxKind::question: return QMessageBox::Question;
        case platform::BoxKind::info: return QMessageBox::Information;
        case platform::BoxKind::warning: return QMessageBox::Warning;
        case platform::BoxKind::error: break;
    }
    return QMessageBox::Critical;
}

}  // namespace

platform::BoxAnswer tampilkan_kotak_standar(QWidget* parent, platform::BoxKind kind, const QString& judul,
                                            const QString& pesan) {
    try {
        use_indonesian_dialog_texts();
        const bool question = kind == platform::BoxKind::question;
        auto* box = new QMessageBox(icon_for(kind), judul, pesan,
                                    question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, parent);
        // Plain text shows characters such as < and & as they are; Qt would otherwise guess
        // whether the message is rich text.
        box->setTextFormat(Qt::PlainText);
        // Modality first: a message box resets its window flags when it is set.
        box->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
        box->setWindowFlag(Qt::WindowStaysOnTopHint);
        if (question) box->setEscapeButton(QMessageBox::No);
        box->setAttribute(Qt::WA_DeleteOnClose);

        // Starts as declined so that a box which goes away without a button click counts as No.
        auto answer = platform::BoxAnswer::declined;
        // The handler holds a reference to the local answer, so this function must not return
        // while the box can still emit a click. The wait below keeps that order.
        QObject::connect(box, &QMessageBox::buttonClicked, box, [box, &answer](QAbstractButton* button) {
            const auto which = box->standardButton(button);
            answer = which == QMessageBox::Yes || which == QMessageBox::Ok ? platform::BoxAnswer::yes
                                                                           : platform::BoxAnswer::declined;
        });
        box->show();
        box->raise();
        box->activateWindow();
        wait_until_destroyed(box);
        return answer;
    } catch (...) {
        return platform::BoxAnswer::unavailable;
    }
}

platform::BoxAnswer tanya_kotak_standar(platform::BoxKind kind, const std::string& judul, const std::string& pesan) {
    try {
        // The strings are captured by value, so the work on the GUI thread has its own copies.
        return run_on_gui_thread<platform::BoxAnswer>([=] {
            return tampilkan_kotak_standar(nullptr, kind, QString::fromStdString(judul), QString::fromStdString(pesan));
        });
    } catch (...) {
        return platform::BoxAnswer::unavailable;
    }
}

}  // namespace pellum::dialogs
