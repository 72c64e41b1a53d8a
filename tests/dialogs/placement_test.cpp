/*
 * Checks the arithmetic that places dialogs, with plain numbers and no window. Halves are rounded
 * down, and the variants differ in their limits: centring on the screen has none, the confirmation
 * keeps 20 from the top and left, and centring on a parent also keeps 20 from the right and 40
 * from the bottom.
 */
#include "dialogs/placement.h"

#include <gtest/gtest.h>

namespace pellum::dialogs {
namespace {

TEST(Placement, FloorDivisionRoundsTowardsTheLowerNumber) {
    EXPECT_EQ(floor_div(7, 2), 3);
    // Plain C++ division cuts towards zero and would give -3.
    EXPECT_EQ(floor_div(-7, 2), -4);
    EXPECT_EQ(floor_div(-8, 2), -4);
    EXPECT_EQ(floor_div(0, 2), 0);
}

TEST(Placement, CentreOnScreen) {
    struct Case {
        int sw, sh, w, h;
        Point expected;
    };
    for (const auto& c : {
             Case{1366, 768, 360, 240, {503, 264}},
             Case{1365, 767, 361, 241, {502, 263}},
             Case{1920, 1080, 900, 600, {510, 240}},
             Case{800, 600, 900, 600, {-50, 0}},  // wider than the screen: negative, unchanged
             Case{301, 201, 301, 201, {0, 0}},
         }) {
        EXPECT_EQ(centre_on_screen(c.sw, c.sh, c.w, c.h), c.expected) << c.sw << "x" << c.sh << " " << c.w << "x" << c.h;
    }
}

TEST(Placement, ConfirmationStaysClearOfTheTopLeftCorner) {
    EXPECT_EQ(centre_clear_of_top_left(1920, 1080, 480, 260), (Point{720, 410}));
    EXPECT_EQ(centre_clear_of_top_left(800, 600, 480, 260), (Point{160, 170}));
    // The middle would be (-40, -30), so both are raised to 20; at 519 x 299 it is (19, 19), just
    // below the limit.
    EXPECT_EQ(centre_clear_of_top_left(400, 200, 480, 260), (Point{20, 20}));
    EXPECT_EQ(centre_clear_of_top_left(519, 299, 480, 260), (Point{20, 20}));
}

TEST(Placement, CentreOnParentKeptOnScreen) {
    struct Case {
        Rect parent;
        int sw, sh;
        Point expected;
    };
    // First case: 100 + (1000 - 460) / 2 = 370 and 100 + (700 - 520) / 2 = 190. On the 499 x 559
    // screen the right limit is 499 - 460 - 20 = 19, below the left limit of 20, and the left one
    // wins.
    for (const auto& c : {
             Case{{100, 100, 1000, 700}, 1920, 1080, {370, 190}},    // plain middle of the parent
             Case{{1700, 900, 400, 300}, 1920, 1080, {1440, 520}},   // near the right and bottom: 20 / 40 kept
             Case{{-500, -400, 300, 200}, 1920, 1080, {20, 20}},     // off the top left
             Case{{0, 0, 400, 400}, 480, 1080, {20, 20}},            // screen narrower than dialog + 40
             Case{{0, 0, 1000, 1000}, 499, 559, {20, 20}},           // too small both ways
             Case{{101, 101, 1001, 701}, 1920, 1080, {371, 191}},    // odd sizes round down
         }) {
        EXPECT_EQ(centre_on_parent(c.parent, c.sw, c.sh, 460, 520), c.expected)
            << c.parent.x << "," << c.parent.y << " " << c.parent.width << "x" << c.parent.height;
    }
}

}  // namespace
}  // namespace pellum::dialogs
