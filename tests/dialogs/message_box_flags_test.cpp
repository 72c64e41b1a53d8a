/*
 * Pins the exact flag number of each kind of message box; they share 0x51000 and differ in the
 * last two hex digits.
 */
#include "platform/message_box_flags.h"

#include <gtest/gtest.h>

namespace pellum::platform {
namespace {

TEST(MessageBoxFlags, EachKindGetsItsFlags) {
    EXPECT_EQ(box_flags::for_kind(BoxKind::question), 0x51024u);
    // 0x51024 in decimal: 327680 + 4132.
    EXPECT_EQ(box_flags::for_kind(BoxKind::question), 331812u);
    EXPECT_EQ(box_flags::for_kind(BoxKind::info), 0x51040u);
    EXPECT_EQ(box_flags::for_kind(BoxKind::warning), 0x51030u);
    EXPECT_EQ(box_flags::for_kind(BoxKind::error), 0x51010u);
}

}  // namespace
}  // namespace pellum::platform
