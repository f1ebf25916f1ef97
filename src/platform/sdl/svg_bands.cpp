#include "platform/sdl/svg_bands.h"

#include "nanosvg_bands.h"

namespace regrow::sdl {

SvgBands::SvgBands(const std::string& file, int w, int h) {
    char* text = static_cast<char*>(SDL_LoadFile(file.c_str(), nullptr));
    int pw = 0, ph = 0;
    if (text) bands_ = nsvgBandsParse(text, w, h, &pw, &ph);
    SDL_free(text);
    if (bands_) surface_ = SDL_CreateRGBSurfaceWithFormat(0, pw, ph, 32, SDL_PIXELFORMAT_RGBA32);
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
