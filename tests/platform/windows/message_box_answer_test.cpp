#include "platform/windows/message_box_answer.h"

#include <gtest/gtest.h>

namespace pellum::platform::win {
namespace {

// Without a display Windows answers 0 and Wine -1; under Wine there is always one
// display (xvfb), so the "no box" answers are checked here.
TEST(WindowsMessageBoxAnswer, MapsEveryResult) {
    struct Case {
        BoxKind kind;
        int result;
        BoxAnswer expected;
    };
    const Case cases[] = {
        {BoxKind::question, 6, BoxAnswer::yes},          // IDYES
        {BoxKind::question, 7, BoxAnswer::declined},     // IDNO
        {BoxKind::question, 1, BoxAnswer::declined},     // IDOK is no Yes
        {BoxKind::question, 2, BoxAnswer::declined},     // IDCANCEL
        {BoxKind::question, 0, BoxAnswer::unavailable},  // no box was made
        {BoxKind::question, -1, BoxAnswer::unavailable}, // Wine without a display
        {BoxKind::info, 1, BoxAnswer::yes},
        {BoxKind::warning, 1, BoxAnswer::yes},
        {BoxKind::error, 1, BoxAnswer::yes},
        {BoxKind::info, 2, BoxAnswer::declined},
        {BoxKind::warning, 0, BoxAnswer::unavailable},
        {BoxKind::error, -1, BoxAnswer::unavailable},
    };
    for (const auto& c : cases)
        EXPECT_EQ(box_answer(c.kind, c.result), c.expected) << static_cast<int>(c.kind) << " " << c.result;
}

}  // namespace
}  // namespace pellum::platform::win
