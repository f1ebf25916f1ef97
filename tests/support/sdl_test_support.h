#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/sdl/offscreen.h"

namespace regrow::test {

// Output pixels compared with a little slack for blending and rounding.
inline bool Near(SDL_Color c, int r, int g, int b, int slack = 8) {
    return std::abs(c.r - r) <= slack && std::abs(c.g - g) <= slack && std::abs(c.b - b) <= slack;
}

inline std::string Show(SDL_Color c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// An output pixel of the logical point (x, y from the bottom-left) on an
// unletterboxed output `scale` times the logical screen.
inline SDL_Color At(const sdl::Offscreen& out, float x, float y, float scale, int logicalH = 1920) {
    return out.Pixel(static_cast<int>(x * scale), static_cast<int>((logicalH - y) * scale));
}

}  // namespace regrow::test
