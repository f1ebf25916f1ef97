#pragma once

namespace regrow::sdl {

// The font a label is drawn with, in logical pixels.
struct FontStyle {
    int fontSize = 48;
    bool bold = false;
    int outlineWidth = 0;  // 0: no rim
};

}  // namespace regrow::sdl
