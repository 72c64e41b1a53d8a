/*
 * Computes window corners from screen, parent and window sizes, using integers alone.
 */
#include "dialogs/placement.h"

#include <algorithm>

namespace pellum::dialogs {

int floor_div(int a, int b) {
    const int q = a / b;
    // C++ division drops the fraction towards zero: -7 / 2 is -3 with a remainder, so the result
    // is lowered to -4.
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

Point centre_on_screen(int screen_width, int screen_height, int width, int height) {
    return {floor_div(screen_width, 2) - floor_div(width, 2), floor_div(screen_height, 2) - floor_div(height, 2)};
}

Point centre_clear_of_top_left(int screen_width, int screen_height, int width, int height) {
    const Point centre = centre_on_screen(screen_width, screen_height, width, height);
    return {std::max(20, centre.x), std::max(20, centre.y)};
}

Point centre_on_parent(const Rect& parent, int screen_width, int screen_height, int width, int height) {
    const int x = parent.x + floor_div(parent.width, 2) - floor_div(width, 2);
    const int y = parent.y + floor_div(parent.height, 2) - floor_div(height, 2);
    // The lower limit is applied last and wins: a 460 wide window on a 470 wide screen gets min(x,
    // -10), then 20.
    return {std::max(20, std::min(x, screen_width - width - 20)), std::max(20, std::min(y, screen_height - height - 40))};
}

}  // namespace pellum::dialogs
