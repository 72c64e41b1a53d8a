#pragma once
// Where a dialog goes on the screen: plain arithmetic, apart from the widgets.
// Every division rounds towards the lower number.

namespace pellum::dialogs {

struct Point {
    int x;
    int y;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
    int x;
    int y;
    int width;
    int height;
};

int floor_div(int a, int b);

// The middle of the screen; a window larger than the screen gets a negative edge.
Point centre_on_screen(int screen_width, int screen_height, int width, int height);

// The middle of the screen, but never closer than 20 to its left and top edges.
Point centre_clear_of_top_left(int screen_width, int screen_height, int width, int height);

// Over the middle of `parent`, kept 20 from the left, top and right edges of the
// screen and 40 from its bottom edge; 20 from the left when the screen is too narrow.
Point centre_on_parent(const Rect& parent, int screen_width, int screen_height, int width, int height);

}  // namespace pellum::dialogs
