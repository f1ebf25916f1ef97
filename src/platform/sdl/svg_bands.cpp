#include "platform/sdl/svg_bands.h"

#include "nanosvg_bands.h"

namespace regrow::sdl {

namespace {
// A surface whose pixels are not cleared first: the rows are cleared as they
// are reached, and a screen-sized picture's 8 MB cleared at once is a frame's
// work on a slow phone.
SDL_Surface* Uncleared(int w, int h) {
    if (w <= 0 || h <= 0) return nullptr;
    const int pitch = 4 * w;
    void* pixels = SDL_malloc(static_cast<std::size_t>(pitch) * h);
    if (!pixels) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        SDL_free(pixels);
        return nullptr;
    }
    s->flags &= ~SDL_PREALLOC;  // the surface owns them: SDL_FreeSurface frees them
    return s;
}
}  // namespace

SvgBands::SvgBands(const std::string& file, int w, int h) {
    char* text = static_cast<char*>(SDL_LoadFile(file.c_str(), nullptr));
    int pw = 0, ph = 0;
    if (text) bands_ = nsvgBandsParse(text, w, h, &pw, &ph);
    SDL_free(text);
    if (bands_) surface_ = Uncleared(pw, ph);
    if (surface_) {
        nsvgBandsTarget(bands_, static_cast<unsigned char*>(surface_->pixels), surface_->pitch);
    } else {
        nsvgBandsDelete(bands_);
        bands_ = nullptr;
        finished_ = true;
        opaque_ = false;
    }
}

SvgBands::~SvgBands() {
    nsvgBandsDelete(bands_);
    SDL_FreeSurface(surface_);
}

bool SvgBands::Work(double ms) {
    if (finished_) return true;
    const Uint64 start = SDL_GetPerformanceCounter();
    const auto until = start + static_cast<Uint64>(ms * static_cast<double>(SDL_GetPerformanceFrequency()) / 1000.0);
    // A step is a row or a shape's edges: far under a millisecond even at
    // the largest size, so the clock is read after each.
    do {
        const bool whole = nsvgBandsStep(bands_);
        ReadAlpha(nsvgBandsRowsMade(bands_));
        if (whole) {
            finished_ = true;
            nsvgBandsDelete(bands_);
            bands_ = nullptr;
            return true;
        }
    } while (SDL_GetPerformanceCounter() < until);
    return false;
}

void SvgBands::ReadAlpha(int rows) {
    for (; rowsRead_ < rows && opaque_; ++rowsRead_) {
        const Uint8* p = static_cast<const Uint8*>(surface_->pixels) + rowsRead_ * surface_->pitch;
        for (int x = 0; x < surface_->w; ++x)
            if (p[4 * x + 3] != 0xFF) {
                opaque_ = false;
                break;
            }
    }
}

SDL_Surface* SvgBands::Take() {
    if (!finished_) return nullptr;
    SDL_Surface* s = surface_;
    surface_ = nullptr;
    return s;
}

}  // namespace regrow::sdl
