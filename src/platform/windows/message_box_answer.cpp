/*
 * Turns a message box result into an answer by testing for failure first, then Yes, then OK on a
 * notice; whatever remains, such as No, counts as declined.
 */
#include "platform/windows/message_box_answer.h"

#include "platform/message_box_flags.h"

namespace pellum::platform::win {

BoxAnswer box_answer(BoxKind kind, int result) {
    if (result <= 0) return BoxAnswer::unavailable;
    if (result == box_flags::id_yes) return BoxAnswer::yes;
    if (kind != BoxKind::question && result == box_flags::id_ok) return BoxAnswer::yes;
    return BoxAnswer::declined;
}

}  // namespace pellum::platform::win
