#pragma once
// What a Win32 message box's result means, apart from <windows.h> so that the
// Linux build checks it too.

#include "platform/message_box.h"

namespace pellum::platform::win {

// Only Yes answers a question; OK answers a notice. 0 (no box could be made) and
// Wine's -1 (no display) mean that no box was shown.
BoxAnswer box_answer(BoxKind kind, int result);

}  // namespace pellum::platform::win
