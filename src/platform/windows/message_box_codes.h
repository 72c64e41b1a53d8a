#pragma once
// The numbers of a Win32 message box, apart from <windows.h> so that the Linux
// build checks them too.

#include "platform/message_box.h"

namespace pellum::platform::win {

// Flags for MessageBoxW: the kind's buttons and icon, system-modal, set to the
// foreground and topmost.
unsigned box_flags(BoxKind kind);

// What MessageBoxW's result means. Only Yes answers a question; OK answers a notice.
// 0 (no box could be made) and Wine's -1 (no display) mean no box was shown.
BoxAnswer box_answer(BoxKind kind, int result);

}  // namespace pellum::platform::win
