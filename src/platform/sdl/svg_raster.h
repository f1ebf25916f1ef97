#pragma once
#include <string>

namespace regrow::sdl {

// Draws the SVG at `svgPath` into a square of `size` pixels and writes it as a
// PNG; on failure returns false and says why in `error`.
bool RenderSvgToPng(const std::string& svgPath, int size, const std::string& pngPath, std::string& error);

}  // namespace regrow::sdl
