#pragma once
#include <string>

#include "platform/sdl/kept_pictures.h"

namespace regrow::web {

// The pictures a start draws before its first frame, kept in the browser's
// storage by the page's glue (web/kept_pictures.js) for the next start of the
// same build: a repeat start copies their pixels instead of rasterising them.
// Only that first frame's are kept, so what is stored stays one screen's
// worth; those the first frame no longer drew are dropped after it.
class BrowserPictures final : public sdl::KeptPictures {
public:
    SDL_Surface* Find(const std::string& file, int w, int h, bool& opaque) override;
    void Keep(const std::string& file, int w, int h, const SDL_Surface& picture, bool opaque) override;
    // The first frame was shown: nothing more is kept, and what it did not
    // draw is forgotten.
    void FirstFrameShown();

private:
    bool keeping_ = true;
};

}  // namespace regrow::web
