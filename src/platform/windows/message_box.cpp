/*
 * Shows a Win32 message box and returns the user's choice as a BoxAnswer. show widens both texts,
 * takes the buttons and icon from box_flags::for_kind, and passes the result through
 * win::box_answer. Text that to_wide rejects gives unavailable, the same answer as a box that
 * could not be made, so callers handle one failure case.
 */
#include "platform/message_box.h"

#include <windows.h>

#include <stdexcept>

#include "platform/message_box_flags.h"
#include "platform/windows/message_box_answer.h"
#include "platform/windows/wide_text.h"

// <windows.h> names MessageBoxW "MessageBox" too.
#undef MessageBox

namespace pellum::platform {
namespace {

class Win32MessageBox final : public MessageBox {
public:
    BoxAnswer show(BoxKind kind, const std::string& title, const std::string& text) override {
        std::wstring wide_title;
        std::wstring wide_text;
        try {
            wide_title = win::to_wide(title);
            wide_text = win::to_wide(text);
        } catch (const std::invalid_argument&) {
            return BoxAnswer::unavailable;
        }
        // No owner window: the box blocks only the calling thread.
        return win::box_answer(kind, MessageBoxW(nullptr, wide_text.c_str(), wide_title.c_str(), box_flags::for_kind(kind)));
    }
};

}  // namespace

std::shared_ptr<MessageBox> MessageBox::system() { return std::make_shared<Win32MessageBox>(); }

}  // namespace pellum::platform
