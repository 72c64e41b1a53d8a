/*
 * Shows real message boxes and answers them without a user. show_and_press installs a hook on its
 * own thread, the hook notices the box being activated and starts a timer, and the timer's
 * callback records what the box looks like and presses a button. The show call blocks meanwhile,
 * so the pieces communicate through thread-local variables.
 */
#include "platform/message_box.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "platform/windows/wide_text.h"

#undef MessageBox

namespace pellum::platform {
namespace {

// What the hook saw of the box, and the button it pressed.
struct SeenBox {
    // Set by show_and_press before the box appears; the other fields are filled in by
    // inspect_and_press.
    int press = 0;
    std::wstring caption;
    std::wstring text;
    bool has_yes = false, has_no = false, has_ok = false, topmost = false;
};
thread_local SeenBox seen;
thread_local HHOOK hook = nullptr;

thread_local HWND box_seen = nullptr;

bool shown(HWND box, int id) {
    const HWND item = GetDlgItem(box, id);
    return item && IsWindowVisible(item);
}

// Runs inside the box's own message loop, once the box has been set up.
void CALLBACK inspect_and_press(HWND, UINT, UINT_PTR timer, DWORD) {
    // A Windows timer repeats until killed, and one inspection is enough.
    KillTimer(nullptr, timer);
    const HWND box = box_seen;
    wchar_t buffer[512] = {};
    GetWindowTextW(box, buffer, 512);
    seen.caption = buffer;
    GetDlgItemTextW(box, 0xFFFF, buffer, 512);  // the message's static control
    seen.text = buffer;
    seen.has_yes = shown(box, IDYES);
    seen.has_no = shown(box, IDNO);
    seen.has_ok = shown(box, IDOK);
    seen.topmost = (GetWindowLongW(box, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    // Posted rather than sent, so the box handles the click after this callback has returned.
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(seen.press, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, seen.press)));
}

LRESULT CALLBACK answer_the_box(int code, WPARAM wparam, LPARAM lparam) {
    // Reacts to the first activation after box_seen was cleared, so later ones start no second
    // timer. The 50 ms delay lets the box finish its setup.
    if (code == HCBT_ACTIVATE && !box_seen) {
        box_seen = reinterpret_cast<HWND>(wparam);
        SetTimer(nullptr, 0, 50, inspect_and_press);
    }
    return CallNextHookEx(hook, code, wparam, lparam);
}

BoxAnswer show_and_press(BoxKind kind, int button, const std::string& title, const std::string& text) {
    // The reset has to come before press is set, since it clears that too. It also keeps results
    // of an earlier box out of this one.
    seen = SeenBox{};
    box_seen = nullptr;
    seen.press = button;
    hook = SetWindowsHookExW(WH_CBT, answer_the_box, nullptr, GetCurrentThreadId());
    const BoxAnswer answer = MessageBox::system()->show(kind, title, text);
    UnhookWindowsHookEx(hook);
    return answer;
}

TEST(WindowsMessageBox, AQuestionHasYesAndNoAndOnlyYesConfirms) {
    const std::string title = "Konfirmasi Pellum by Dravo – ✅";
    const std::string text = "Lanjutkan?\nBaris kedua";
    EXPECT_EQ(show_and_press(BoxKind::question, IDYES, title, text), BoxAnswer::yes);
    EXPECT_EQ(seen.caption, platform::win::to_wide(title));
    EXPECT_EQ(seen.text, platform::win::to_wide(text));
    EXPECT_TRUE(seen.has_yes);
    EXPECT_TRUE(seen.has_no);
    EXPECT_TRUE(seen.topmost);
    EXPECT_EQ(show_and_press(BoxKind::question, IDNO, title, text), BoxAnswer::declined);
}

TEST(WindowsMessageBox, NoticesHaveOneOkButton) {
    for (const auto kind : {BoxKind::info, BoxKind::warning, BoxKind::error}) {
        // Pressing OK on a notice is reported as yes, the same answer as confirming a question.
        EXPECT_EQ(show_and_press(kind, IDOK, "Pellum by Dravo", "Selesai"), BoxAnswer::yes);
        EXPECT_TRUE(seen.has_ok);
        EXPECT_FALSE(seen.has_yes);
        EXPECT_TRUE(seen.topmost);
    }
}

TEST(WindowsMessageBox, TextThatCannotBeHandedOverShowsNoBox) {
    EXPECT_EQ(show_and_press(BoxKind::question, IDYES, "t", "bad\xff"), BoxAnswer::unavailable);
    // The hook saw no box, so the caption is still empty from the reset.
    EXPECT_TRUE(seen.caption.empty());
}

}  // namespace
}  // namespace pellum::platform
