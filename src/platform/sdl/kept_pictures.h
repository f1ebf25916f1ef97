#pragma once
#include <SDL.h>

#include <string>

namespace regrow::sdl {

// Pictures rasterised and labels drawn in an earlier run, kept where the
// platform can keep them (the browser's storage): a start draws them again
// without the cost of making them, pixel for pixel as that run made them.
class KeptPictures {
public:
    virtual ~KeptPictures() = default;
    // The picture kept for `file` at w x h (the caller frees it), with whether
    // it is opaque; null when none is kept.
    virtual SDL_Surface* Find(const std::string& file, int w, int h, bool& opaque) = 0;
    // A picture just rasterised for `file` at w x h; it stays the caller's.
    virtual void Keep(const std::string& file, int w, int h, const SDL_Surface& picture, bool opaque) = 0;
    // The same for a label's image, under a key of its style, box, scale and
    // text (any bytes), with where it lies in its box.
    virtual SDL_Surface* FindLabel(const std::string& key, int& left, int& fullWidth) = 0;
    virtual void KeepLabel(const std::string& key, const SDL_Surface& image, int left, int fullWidth) = 0;
};

}  // namespace regrow::sdl
