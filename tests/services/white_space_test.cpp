/*
 * Checks that trimming strips Unicode blanks from both ends but leaves inner ones, and that the
 * strict UTF-8 test refuses malformed bytes.
 */
#include <gtest/gtest.h>

#include "services/white_space.h"

namespace pellum::services {
namespace {

TEST(WhiteSpace, TrimsUnicodeBlanksAndKeepsTheRest) {
    EXPECT_EQ(trim_white_space(" \t123:abc\r\n"), "123:abc");
    EXPECT_EQ(trim_white_space("\xc2\xa0" "abc" "\xe3\x80\x80"), "abc");  // no-break space, ideographic space
    EXPECT_EQ(trim_white_space("a b"), "a b");
    EXPECT_EQ(trim_white_space("\xc3\xa9"), "\xc3\xa9");
    EXPECT_EQ(trim_white_space("   "), "");
}

TEST(WhiteSpace, StrictUtf8RefusesBrokenForms) {
    EXPECT_TRUE(is_strict_utf8("caf\xc3\xa9 \xf0\x9f\x98\x80"));
    // In order: a byte UTF-8 never uses, a cut-off sequence, an overlong form, a surrogate and a
    // value past U+10FFFF.
    for (const char* bad : {"\xff", "\xc3", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80"}) EXPECT_FALSE(is_strict_utf8(bad));
}

}  // namespace
}  // namespace pellum::services
