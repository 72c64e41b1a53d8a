#pragma once
// Which flags the Windows message box gets for which kind of box. Plain numbers,
// so that the Windows box and its tests share one table without <windows.h>.

#include "platform/message_box.h"

namespace pellum::platform::box_flags {

inline constexpr unsigned ok = 0x0;
inline constexpr unsigned yes_no = 0x4;
inline constexpr unsigned icon_error = 0x10;
inline constexpr unsigned icon_question = 0x20;
inline constexpr unsigned icon_warning = 0x30;
inline constexpr unsigned icon_information = 0x40;
inline constexpr unsigned system_modal = 0x1000;
inline constexpr unsigned set_foreground = 0x10000;
inline constexpr unsigned topmost = 0x40000;

// Above every other window, the browser in full screen included, and in front.
inline constexpr unsigned on_top = system_modal | set_foreground | topmost;  // 0x51000

// The only answer that means yes to a question; an OK counts as yes for a notice.
inline constexpr int id_ok = 1;
inline constexpr int id_yes = 6;

// 0x51024 for the question, 0x51040 / 0x51030 / 0x51010 for the notices.
constexpr unsigned for_kind(BoxKind kind) {
    switch (kind) {
        case BoxKind::question: return yes_no | icon_question | on_top;
        case BoxKind::info: return ok | icon_information | on_top;
        case BoxKind::warning: return ok | icon_warning | on_top;
        case BoxKind::error: break;
    }
    return ok | icon_error | on_top;
}

}  // namespace pellum::platform::box_flags
