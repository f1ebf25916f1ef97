#pragma once
#include <string>

#include "platform/sdl/kept_pictures.h"

namespace regrow::web {

// The pictures and labels a start draws before its first frame, kept in the
// browser's storage by the page's glue (web/kept_pictures.js) for the next
// start of the same build: a repeat start copies their pixels instead of
// rasterising pictures and opening fonts. Only that first frame's are kept,
// so what is stored stays one screen's worth; those the first frame no
// longer drew are dropped after it.
class BrowserPictures final : public sdl::KeptPictures {
public:
    SDL_Surface* Find(const std::string& file, int w, int h, bool& opaque) override;
    void Keep(const std::string& file, int w, int h, const SDL_Surface& picture, bool opaque) override;
    SDL_Surface* FindLabel(const std::string& key, int& left, int& fullWidth) override;
    void KeepLabel(const std::string& key, const SDL_Surface& image, int left, int fullWidth) override;
    // The first frame was shown: nothing more is kept, and what it did not
    // draw is forgotten.
    void FirstFrameShown();

private:
    // The image kept under `key` at w x h (0 x 0: any size) with its two
    // numbers, or null.
    SDL_Surface* Take(const std::string& key, int w, int h, int& a, int& b);
    void Put(const std::string& key, const SDL_Surface& image, int a, int b);
    bool keeping_ = true;
};

}  // namespace regrow::web
