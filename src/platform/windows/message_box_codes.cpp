/*
 * Holds the numeric message box flags and button results, and maps a BoxKind to flags and a result
 * to an answer. It needs no Windows header, so the constants must match the Win32 values by hand.
 */
#include "platform/windows/message_box_codes.h"

namespace pellum::platform::win {
namespace {

// The Win32 values, as the SDK defines them.
constexpr unsigned kOk = 0x0;
constexpr unsigned kYesNo = 0x4;
constexpr unsigned kIconError = 0x10;
constexpr unsigned kIconQuestion = 0x20;
constexpr unsigned kIconWarning = 0x30;
constexpr unsigned kIconInformation = 0x40;
constexpr unsigned kSystemModal = 0x1000;
constexpr unsigned kSetForeground = 0x10000;
constexpr unsigned kTopmost = 0x40000;
constexpr int kIdOk = 1;
constexpr int kIdYes = 6;

constexpr unsigned kOnTop = kSystemModal | kSetForeground | kTopmost;

}  // namespace

unsigned box_flags(BoxKind kind) {
    switch (kind) {
        // For a question the bits add up to 0x4 + 0x20 + 0x51000 = 0x51024.
        case BoxKind::question: return kYesNo | kIconQuestion | kOnTop;
        case BoxKind::info: return kOk | kIconInformation | kOnTop;
        case BoxKind::warning: return kOk | kIconWarning | kOnTop;
        // Leaves the switch so that a value outside the enum also gets the error box, 0x51010.
        case BoxKind::error: break;
    }
    return kOk | kIconError | kOnTop;
}

BoxAnswer box_answer(BoxKind kind, int result) {
    if (result <= 0) return BoxAnswer::unavailable;
    if (result == kIdYes) return BoxAnswer::yes;
    // An OK result for a question is not consent, so it falls through to declined.
    if (kind != BoxKind::question && result == kIdOk) return BoxAnswer::yes;
    return BoxAnswer::declined;
}

}  // namespace pellum::platform::win
