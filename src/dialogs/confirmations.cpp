/*
 * Decides where a blocking question or notice appears and what stands in when that place fails.
 * Confirmations and warnings take a snapshot of the registered root: with none they go to the
 * platform box on the calling thread, otherwise route_to_root runs the desktop dialog on the GUI
 * thread and falls back to the platform box on an exception. If the platform box is unavailable
 * too, the toolkit's standard box is the last resort. The registered root is the one piece of
 * shared state, and a mutex guards the pointer to it.
 */
#include "dialogs/confirmations.h"

#include <QPointer>
#include <QWidget>

#include <exception>
#include <mutex>
#include <string>

#include "dialogs/confirm_dialog.h"
#include "dialogs/gui_thread.h"
#include "dialogs/standard_boxes.h"
#include "dialogs/warning_dialog.h"
#include "platform/seam.h"
#include "services/log.h"

namespace pellum::dialogs {
namespace {

std::mutex root_mutex;
QPointer<QWidget> active_app_root;

// Returns a copy, so the lock is released before a dialog opens and a long wait for the user never
// blocks set_active_app_root.
QPointer<QWidget> live_root() {
    std::lock_guard lock(root_mutex);
    return active_app_root;
}

std::string failure_text(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown failure";
    }
}

// Turns an exception into `unavailable`, so callers have one failure case to handle. `failure` is
// written only in that case and otherwise keeps what it held.
platform::BoxAnswer show_platform_box(platform::BoxKind kind, std::string_view judul, std::string_view pesan,
                                      std::string& failure) {
    try {
        const auto answer = platform::use<platform::MessageBox>().show(kind, std::string(judul), std::string(pesan));
        if (answer == platform::BoxAnswer::unavailable) failure = "the system message box could not be shown";
        return answer;
    } catch (...) {
        failure = failure_text(std::current_exception());
        return platform::BoxAnswer::unavailable;
    }
}

// The platform's question box on the calling thread; the toolkit's when it cannot be shown.
bool ask_platform_question(std::string_view pesan, std::string_view judul) {
    std::string failure;
    switch (show_platform_box(platform::BoxKind::question, judul, pesan, failure)) {
        case platform::BoxAnswer::yes: return true;
        case platform::BoxAnswer::declined: return false;
        case platform::BoxAnswer::unavailable: break;
    }
    services::catat_log("Win32 MessageBox fallback error: " + failure, "WARN");
    return tanya_kotak_standar(platform::BoxKind::question, std::string(judul), std::string(pesan)) ==
           platform::BoxAnswer::yes;
}

// Runs `dialog` on the GUI thread with the live root as its parent. From a worker
// the call is handed over and waited for. `on_failure(where, text)` answers when
// the dialog or the hand-over fails, or the root was closed meanwhile.
template <class R, class Dialog, class Fallback>
R route_to_root(QPointer<QWidget> root, Dialog dialog, Fallback on_failure) {
    // Already on the GUI thread, the dialog is called directly; handing it over and waiting would
    // make the thread wait for itself.
    if (on_gui_thread()) {
        try {
            return dialog(root.data());
        } catch (...) {
            return on_failure("Dialog error: ", failure_text(std::current_exception()));
        }
    }
    try {
        return run_on_gui_thread<R>([root, dialog, on_failure]() -> R {
            try {
                // Checked again here because the root may be destroyed between the caller's test
                // and the moment the GUI thread takes up the call; the QPointer is then null. The
                // throw leads to the same fallback as a failing dialog.
                if (!root) throw std::runtime_error("the root window was closed before the dialog could be shown");
                return dialog(root.data());
            } catch (...) {
                return on_failure("Dialog main-thread error: ", failure_text(std::current_exception()));
            }
        });
    } catch (...) {
        return on_failure("Worker thread bridge error: ", failure_text(std::current_exception()));
    }
}

}  // namespace

void set_active_app_root(QWidget* widget) {
    std::lock_guard lock(root_mutex);
    active_app_root = widget;
}

QWidget* get_active_app_root() { return live_root().data(); }

// The unknown case differs from fallback_notice_box_kind: a `tipe` of "other" gives an error icon
// here but an information box there.
platform::BoxKind notice_box_kind(std::string_view tipe) {
    if (tipe == "info") return platform::BoxKind::info;
    if (tipe == "warning") return platform::BoxKind::warning;
    return platform::BoxKind::error;
}

platform::BoxKind fallback_notice_box_kind(std::string_view tipe) {
    if (tipe == "error") return platform::BoxKind::error;
    if (tipe == "warning") return platform::BoxKind::warning;
    return platform::BoxKind::info;
}

bool konfirmasi_aplikasi(std::string_view pesan, std::string_view judul) {
    const QPointer<QWidget> root = live_root();
    if (!root) return ask_platform_question(pesan, judul);
    // Owned copies, so the lambdas carry their text with them instead of pointing into the
    // caller's buffers.
    const std::string message(pesan), title(judul);
    return route_to_root<bool>(
        root,
        [message, title](QWidget* parent) {
            return NativeAppConfirmDialog::tanya(parent, QString::fromStdString(title), QString::fromStdString(message));
        },
        [message, title](const char* where, const std::string& failure) {
            services::catat_log(where + failure, "WARN");
            return ask_platform_question(message, title);
        });
}

// Goes to the platform box whether or not a root is registered. Any answer except `unavailable`
// means the notice was shown, so only that one leads to the toolkit box.
void tampilkan_pesan_aplikasi(std::string_view pesan, std::string_view judul, std::string_view tipe) {
    std::string failure;
    if (show_platform_box(notice_box_kind(tipe), judul, pesan, failure) != platform::BoxAnswer::unavailable) return;
    tanya_kotak_standar(fallback_notice_box_kind(tipe), std::string(judul), std::string(pesan));
}

void peringatan_dialog(std::string_view judul, std::string_view pesan) {
    const QPointer<QWidget> root = live_root();
    const std::string message(pesan), title(judul);
    if (!root) return tampilkan_pesan_aplikasi(message, title, "warning");
    // The bool only gives the template a value to return; it is not used. The fallback passes the
    // message before the title, the reverse of this function's own parameters.
    route_to_root<bool>(
        root,
        [message, title](QWidget* parent) {
            NativeWarningDialog::tampilkan(parent, QString::fromStdString(title), QString::fromStdString(message));
            return true;
        },
        [message, title](const char*, const std::string&) {
            tampilkan_pesan_aplikasi(message, title, "warning");
            return false;
        });
}

}  // namespace pellum::dialogs
