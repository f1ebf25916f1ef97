#pragma once
#include <SDL.h>

#include <string>

struct NSVGbands;

namespace regrow::sdl {

// An SVG rasterised a few rows at a time, so that no frame pays for a whole
// screen-sized picture: parsed once, then worked on in slices of bounded
// time. The pixels are exactly those IMG_LoadSizedSVG_RW makes at w x h.
class SvgBands {
public:
    // Reads and parses the file (the one piece that is not sliced).
    SvgBands(const std::string& file, int w, int h);
    ~SvgBands();
    SvgBands(const SvgBands&) = delete;
    SvgBands& operator=(const SvgBands&) = delete;

    // Works for about `ms` milliseconds (at least one step); true once the
    // picture is whole or could not be made.
    bool Work(double ms);
    bool finished() const { return finished_; }
    // The picture (RGBA32), handed over once whole; null when unreadable.
    SDL_Surface* Take();
    // Whether every pixel is opaque (known once finished): read row by row
    // as they are made, so no frame reads a whole picture.
    bool opaque() const { return opaque_; }

private:
    NSVGbands* bands_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    bool finished_ = false;
    bool opaque_ = true;
    int rowsRead_ = 0;  // for their alpha
    void ReadAlpha(int rows);
};

}  // namespace regrow::sdl
