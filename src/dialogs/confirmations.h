#pragma once
// Blocking Yes/No confirmations and notices that any thread may ask.
//
// While no live root window is registered, every call shows the platform's
// message box on the calling thread. With a live root, the desktop dialogs are
// shown on the GUI thread, a worker waiting there for the answer; when a dialog
// fails, the platform box decides instead.

#include <string_view>

#include "platform/message_box.h"

class QWidget;

namespace pellum::dialogs {

// True only when the user confirmed.
bool konfirmasi_aplikasi(std::string_view pesan, std::string_view judul = "Konfirmasi Pellum by Dravo");

// A notice with one OK button: `tipe` "info", "warning" or "error".
void tampilkan_pesan_aplikasi(std::string_view pesan, std::string_view judul = "Pellum by Dravo",
                              std::string_view tipe = "info");

// A blocking warning notice. Note the order: the title comes first.
void peringatan_dialog(std::string_view judul, std::string_view pesan);

// The desktop root window the dialogs are shown over; none (nullptr) at start.
// A root that has since been destroyed counts as none.
void set_active_app_root(QWidget* widget);
QWidget* get_active_app_root();

// The platform box's icon for a notice: "info", "warning", anything else error.
platform::BoxKind notice_box_kind(std::string_view tipe);
// The toolkit box that stands in when the platform box cannot be shown:
// "error", "warning", anything else information.
platform::BoxKind fallback_notice_box_kind(std::string_view tipe);

}  // namespace pellum::dialogs
